/*
 * Runs the worker loop that takes queued runners by priority and starts them through the task
 * manager. Commit fills the queue; a worker in Work takes a runner, counts its try in in_flight_,
 * starts it unlocked, then waits for a free slot and a network. NotifyDownloadFinsh gives the slot
 * back and wakes the workers. One recursive mutex and one condition variable cover queue, count,
 * network source and stop flag, while a separate mutex covers the process-wide pool.
 */
#include "docsview/transfer/kivo_download_pool.h"

#include "docsview/transfer/kivo_download_runner.h"
#include "docsview/transfer/kivo_task_manager.h"
#include "docsview/transfer/kivo_transfer_log.h"

namespace KIVO {
namespace {

std::mutex g_default_pool_mutex;
std::unique_ptr<DownloadThread> g_default_pool;

// Destroys a pool left at exit before the statics its workers read go.
struct DefaultPoolReaper {
    ~DefaultPoolReaper() { DownloadThread::ReleaseDownloadThread(); }
} g_default_pool_reaper;

}  // namespace

DownloadThread::DownloadThread(unsigned short count) { AddThread(count); }

DownloadThread::~DownloadThread() {
    {
        // running_ changes under the lock so that a worker between testing its predicate and going
        // to sleep cannot miss the wake-up. The join comes after the lock is released, since the
        // workers need it to leave.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        running_ = false;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable())
            worker.join();
    }
}

DownloadThread* DownloadThread::DefaultDownloadThread() {
    std::lock_guard<std::mutex> lock(g_default_pool_mutex);
    if (!g_default_pool)
        g_default_pool = std::make_unique<DownloadThread>(1);
    return g_default_pool.get();
}

void DownloadThread::ReleaseDownloadThread() {
    std::unique_ptr<DownloadThread> pool;
    {
        std::lock_guard<std::mutex> lock(g_default_pool_mutex);
        pool = std::move(g_default_pool);
    }
    pool.reset();  // joins outside the mutex: a worker may be asking for the pool
}

void DownloadThread::AddThread(unsigned short count) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (unsigned short i = 0; i < count && workers_.size() < kMaxWorkers; ++i)
        workers_.emplace_back([this] { Work(); });
}

bool DownloadThread::Commit(const std::shared_ptr<BaseDownloadRunner>& runner) {
    if (!runner)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!running_)
            return false;
        queue_.push_back(runner);
        runner->SetState(kTaskQueued);
    }
    wake_.notify_all();
    return true;
}

void DownloadThread::NotifyDownloadFinsh() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Taking one from zero would wrap the 16-bit count to 65535, and no worker would pass the
    // in-flight test again.
    if (in_flight_ > 0)
        --in_flight_;
    UpdateQuene();
}

void DownloadThread::UpdateQuene() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!running_)
        return;
    KIVO_TRANSFER_LOG(3, kLogTagDownload, "current requestCount = %u",
                      static_cast<unsigned>(in_flight_));
    if (in_flight_ < kMaxInFlight)
        wake_.notify_all();
}

void DownloadThread::NetworkChange() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (running_)
        wake_.notify_all();
}

void DownloadThread::SetNetworkSource(std::function<int()> source) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        network_source_ = std::move(source);
    }
    wake_.notify_all();
}

size_t DownloadThread::WorkerCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return workers_.size();
}

unsigned DownloadThread::InFlight() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return in_flight_;
}

bool DownloadThread::OnlineLocked() const {
    return !network_source_ || network_source_() != 0;
}

// The queue must not be empty, as its first entry is read at once. The strict comparison keeps
// equal values in arrival order: with 3, 5, 5 the first 5 is taken.
std::shared_ptr<BaseDownloadRunner> DownloadThread::TakeGreatestLocked() {
    auto best = queue_.begin();
    int32_t best_value = (*best)->Priority();
    for (auto it = queue_.begin() + 1; it != queue_.end(); ++it) {
        const int32_t value = (*it)->Priority();
        if (value > best_value) {
            best = it;
            best_value = value;
        }
    }
    std::shared_ptr<BaseDownloadRunner> runner = std::move(*best);
    queue_.erase(best);
    return runner;
}

void DownloadThread::Work() {
    std::unique_lock<std::recursive_mutex> lock(mutex_);
    while (running_) {
        wake_.wait(lock, [&] { return !running_ || (!queue_.empty() && OnlineLocked()); });
        // A stopping pool starts nothing more: what the runners read may be going.
        if (!running_)
            return;
        std::shared_ptr<BaseDownloadRunner> runner = TakeGreatestLocked();
        // A cancelled runner takes no slot. Its new state lets TaskManager::CommitLocked queue it
        // again if the file is requested later.
        if (runner->IsCancel()) {
            runner->SetState(kTaskCancelled);
            continue;
        }
        // Counted before the start: a start that fails at once reports its
        // end from inside the start, and that decrement must find it counted.
        ++in_flight_;
        // The start may report a failure from inside, taking the task manager's lock, which comes
        // before this one.
        lock.unlock();
        TaskManager::StartDownload(runner);
        runner.reset();
        lock.lock();
        // With one worker, the sixth start raises the count to 6 and the worker sleeps here until
        // a finished try brings it to 5.
        wake_.wait(lock, [&] {
            return !running_ || (in_flight_ < kMaxInFlight && OnlineLocked());
        });
    }
}

}  // namespace KIVO
