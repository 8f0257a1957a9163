/*
 * Runs posted tasks and repeating timers one at a time on a single thread, which the first post or
 * timer starts. Callers put work into two maps under the mutex and wake the loop; the loop takes
 * what is due, releases the mutex and runs it, so a task may itself post, add or cancel. Stop
 * joins the thread and then empties both maps.
 */
#include "platform/strata_engine/src/task_lane.h"

#include <pthread.h>

#include <memory>

namespace kivo {
namespace strata {
namespace {
thread_local bool t_engine_thread = false;
}

bool OnEngineThread() {
    return t_engine_thread;
}

void MarkEngineThread(const std::string& name) {
    t_engine_thread = true;
    // Linux refuses a thread name longer than 15 characters plus NUL outright, so a longer one is
    // cut here.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

TaskLane::TaskLane(std::string name) : name_(std::move(name)) {}

TaskLane::~TaskLane() {
    Stop();
}

void TaskLane::PostAt(Clock::time_point due, Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    StartLocked();
    // The counter also keeps keys unique: with the due time alone, emplace would drop a second
    // task due at the same moment.
    tasks_.emplace(std::make_pair(due, next_order_++), std::move(task));
    wake_.notify_one();
}

void TaskLane::RunAndWait(const Task& task) {
    // Waiting on the lane itself would block the very thread that has to run the task.
    if (IsCurrent()) {
        task();
        return;
    }
    // The waiter is released when the posted task goes, whether it ran or a
    // Stop running at the same time dropped it: a dropped task never runs.
    struct Waiter {
        std::mutex mutex;
        std::condition_variable released;
        bool done = false;
    };
    struct Release {
        explicit Release(std::shared_ptr<Waiter> waiter) : waiter(std::move(waiter)) {}
        ~Release() {
            std::lock_guard<std::mutex> lock(waiter->mutex);
            waiter->done = true;
            waiter->released.notify_one();
        }
        std::shared_ptr<Waiter> waiter;
    };
    auto waiter = std::make_shared<Waiter>();
    {
        // The local reference ends with this block, so the queued closure holds the last one and
        // its destruction wakes the waiter. Until then this call waits, which keeps the captured
        // `task` reference valid.
        auto release = std::make_shared<Release>(waiter);
        Post([&task, release] { task(); });
    }
    std::unique_lock<std::mutex> lock(waiter->mutex);
    waiter->released.wait(lock, [&] { return waiter->done; });
}

uint64_t TaskLane::AddTimer(int interval_ms, Task task) {
    // Run divides by the interval when it catches up, so it must not be zero.
    if (interval_ms < 1) {
        interval_ms = 1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    StartLocked();
    const uint64_t id = next_timer_++;
    const auto interval = std::chrono::milliseconds(interval_ms);
    timers_[id] = Timer{interval, Clock::now() + interval, std::move(task)};
    wake_.notify_one();
    return id;
}

void TaskLane::CancelTimer(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    timers_.erase(id);
}

void TaskLane::Stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            tasks_.clear();
            timers_.clear();
            return;
        }
        stopping_ = true;
        wake_.notify_one();
        // The join happens without the mutex, because Run needs it to see `stopping_` and leave.
        // Work posted meanwhile starts no thread and is cleared below.
        thread = std::move(thread_);
    }
    thread.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    tasks_.clear();
    timers_.clear();
    thread_id_ = std::thread::id();
}

bool TaskLane::IsCurrent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_id_ == std::this_thread::get_id();
}

void TaskLane::StartLocked() {
    if (thread_.joinable() || stopping_) {
        return;
    }
    thread_ = std::thread([this] { Run(); });
    // The caller still holds the mutex that Run takes first, so the ID is set before any task can
    // ask IsCurrent.
    thread_id_ = thread_.get_id();
}

bool TaskLane::NextDueLocked(Clock::time_point* due) const {
    bool any = false;
    if (!tasks_.empty()) {
        *due = tasks_.begin()->first.first;
        any = true;
    }
    for (const auto& entry : timers_) {
        if (!any || entry.second.due < *due) {
            *due = entry.second.due;
            any = true;
        }
    }
    return any;
}

void TaskLane::Run() {
    MarkEngineThread(name_);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        Clock::time_point due;
        if (!NextDueLocked(&due)) {
            wake_.wait(lock);
            continue;
        }
        const auto now = Clock::now();
        if (due > now) {
            wake_.wait_until(lock, due);
            continue;
        }
        if (!tasks_.empty() && tasks_.begin()->first.first <= now) {
            Task task = std::move(tasks_.begin()->second);
            tasks_.erase(tasks_.begin());
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        // A due timer: copy its task so that a cancel during the run is safe.
        for (auto& entry : timers_) {
            Timer& timer = entry.second;
            if (timer.due > now) {
                continue;
            }
            // Moves the due time past now in whole intervals. With interval 10, due 100 and now
            // 137, it becomes 110, `behind` is 3, and the next tick is at 140.
            timer.due += timer.interval;
            if (timer.due <= now) {
                const auto behind = (now - timer.due) / timer.interval + 1;
                timer.due += timer.interval * behind;
            }
            Task task = timer.task;
            lock.unlock();
            task();
            lock.lock();
            // The map may have changed while the mutex was free, so the scan starts over instead
            // of using the old iterator.
            break;
        }
    }
}

}  // namespace strata
}  // namespace kivo
