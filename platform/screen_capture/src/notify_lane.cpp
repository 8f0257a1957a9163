/*
 * Hands tasks to a single worker thread through a queue guarded by one mutex. Posting numbers each
 * task, the worker counts the finished ones, and a waiter compares the two. One condition variable
 * signals new work, finished work and shutdown alike.
 */
#include "platform/screen_capture/src/notify_lane.h"

#include "platform/screen_capture/src/callback_slots.h"

namespace kivo {
namespace capture {

NotifyLane& NotifyLane::Get() {
    static NotifyLane lane;
    return lane;
}

NotifyLane::~NotifyLane() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

unsigned long long NotifyLane::PostLocked(std::function<void()> task) {
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Loop(); });
    }
    tasks_.push_back(std::move(task));
    changed_.notify_all();
    return ++posted_;
}

void NotifyLane::RunAndWait(std::function<void()> task) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) {
        return;
    }
    const unsigned long long mine = PostLocked(std::move(task));
    // Tasks finish in posting order, so the third task posted has run once done_ reaches 3.
    changed_.wait(lock, [&] { return done_ >= mine || stopping_; });
}

void NotifyLane::Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
        PostLocked(std::move(task));
    }
}

void NotifyLane::Loop() {
    MarkLibraryThread("kivo_capture_cb");
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        // Stopping alone does not end the loop: tasks still queued run first.
        if (tasks_.empty()) {
            return;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Unlocked while the task runs, so that a task may itself call Post.
        lock.unlock();
        task();
        lock.lock();
        ++done_;
        changed_.notify_all();
    }
}

}  // namespace capture
}  // namespace kivo
