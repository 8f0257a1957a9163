/*
 * Workers sleep on one condition variable, take tasks from the front of a shared queue and start
 * them with the mutex released. Commit queues a task and wakes one worker; Stop clears running_,
 * wakes them all and joins. The process-wide pool is guarded by a separate mutex.
 */
#include "docsview/transfer/kivo_upload_pool.h"

#include "docsview/transfer/kivo_upload_task.h"

namespace KIVO {
namespace {

std::mutex g_default_pool_mutex;
std::unique_ptr<UploadThread> g_default_pool;

// Destroys a pool left at exit before the statics its workers read go.
struct DefaultPoolReaper {
    ~DefaultPoolReaper() { UploadThread::ReleaseUploadThread(); }
} g_default_pool_reaper;

}  // namespace

UploadThread::UploadThread(unsigned short count) { AddThread(count); }

UploadThread::~UploadThread() { Stop(); }

void UploadThread::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the mutex so that a worker between testing its wait condition and falling
        // asleep cannot miss the wake-up, which would leave join waiting forever.
        running_ = false;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable())
            worker.join();
    }
}

UploadThread* UploadThread::DefaultUploadThread() {
    std::lock_guard<std::mutex> lock(g_default_pool_mutex);
    if (!g_default_pool)
        g_default_pool = std::make_unique<UploadThread>(1);
    return g_default_pool.get();
}

void UploadThread::ReleaseUploadThread() {
    std::unique_ptr<UploadThread> pool;
    {
        std::lock_guard<std::mutex> lock(g_default_pool_mutex);
        // Only the pointer moves under the lock; the joins come after it, so callers of
        // DefaultUploadThread don't wait for them.
        pool = std::move(g_default_pool);
    }
    pool.reset();
}

void UploadThread::AddThread(unsigned short count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With 15 workers, a count of 4 adds one and stops at 16.
    for (unsigned short i = 0; i < count && workers_.size() < kMaxWorkers; ++i)
        workers_.emplace_back([this] { Work(); });
}

bool UploadThread::Commit(const std::shared_ptr<BaseUploadTask>& task) {
    if (!task)
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_)
            return false;
        queue_.push_back(task);
    }
    wake_.notify_one();
    return true;
}

void UploadThread::NotifyUploadFinsh() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_)
        wake_.notify_one();
}

void UploadThread::UpdateQuene() {
    if (running_)
        wake_.notify_one();
}

size_t UploadThread::WorkerCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return workers_.size();
}

void UploadThread::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (running_) {
        wake_.wait(lock, [&] { return !running_ || !queue_.empty(); });
        // A stopping pool starts nothing more: what the tasks read may be going.
        if (!running_)
            return;
        std::shared_ptr<BaseUploadTask> task = std::move(queue_.front());
        queue_.pop_front();
        // A cancel is noticed here only while the task is still queued; it is then dropped
        // unstarted.
        if (task->IsCancelled())
            continue;
        // Started unlocked: an upload that fails at once reports its end
        // from inside Upload, and that report wakes this pool.
        lock.unlock();
        task->Upload();
        // Released before relocking, so if this was the last reference the task's destructor runs
        // without the mutex.
        task.reset();
        lock.lock();
    }
}

}  // namespace KIVO
