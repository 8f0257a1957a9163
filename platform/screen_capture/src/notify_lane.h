// The notification thread "kivo_capture_cb": runs one task at a time, in the
// order posted, and lets the poster wait for its task or not. Started on first use,
// ended at exit.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kivo {
namespace capture {

class NotifyLane {
  public:
    static NotifyLane& Get();
    ~NotifyLane();

    // Runs the task on the lane and returns once it ran.
    void RunAndWait(std::function<void()> task);
    // Runs the task on the lane later.
    void Post(std::function<void()> task);

  private:
    void Loop();
    // With the lock held; the task's number.
    unsigned long long PostLocked(std::function<void()> task);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    unsigned long long posted_ = 0;
    unsigned long long done_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace capture
}  // namespace kivo
