// One named engine thread with a FIFO of tasks, delayed tasks and repeating
// timers. Tasks due at the same moment run in the order they were posted.
// The thread starts on the first post and runs until Stop(), which drops
// what is pending and joins it; a later post starts it again. Post, timers
// and Stop are thread-safe; Stop must not be called on the lane itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace kivo {
namespace strata {

class TaskLane {
  public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    explicit TaskLane(std::string name);
    ~TaskLane();
    TaskLane(const TaskLane&) = delete;
    TaskLane& operator=(const TaskLane&) = delete;

    void Post(Task task) { PostAt(Clock::now(), std::move(task)); }
    void PostDelayed(Task task, int delay_ms) {
        PostAt(Clock::now() + std::chrono::milliseconds(delay_ms), std::move(task));
    }
    // Runs the task on the lane and returns when it has run, or when a Stop
    // at the same time dropped it unrun; inline when called on the lane
    // itself.
    void RunAndWait(const Task& task);

    // A timer runs `task` every `interval_ms` (first after one interval), at
    // fixed moments so that it does not drift; a late lane skips the ticks
    // it missed. Returns an ID for CancelTimer (0 is never used).
    uint64_t AddTimer(int interval_ms, Task task);
    // After it returns the timer's task does not start again; a tick that
    // runs right now (on another thread) still finishes.
    void CancelTimer(uint64_t id);

    void Stop();
    bool IsCurrent() const;
    const std::string& name() const { return name_; }

  private:
    struct Timer {
        std::chrono::milliseconds interval;
        Clock::time_point due;
        Task task;
    };

    void PostAt(Clock::time_point due, Task task);
    void StartLocked();
    void Run();
    bool NextDueLocked(Clock::time_point* due) const;

    const std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::thread::id thread_id_;
    bool stopping_ = false;
    // Keyed by (due time, post order) so equal due times keep FIFO order.
    std::map<std::pair<Clock::time_point, uint64_t>, Task> tasks_;
    std::map<uint64_t, Timer> timers_;
    uint64_t next_order_ = 0;
    uint64_t next_timer_ = 1;
};

// True on any thread of the engine (its lanes and its network thread).
bool OnEngineThread();
// Marks the calling thread as an engine thread and names it (at most 15
// characters).
void MarkEngineThread(const std::string& name);

}  // namespace strata
}  // namespace kivo
