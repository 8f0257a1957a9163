// KIVO::DownloadThread: the scheduler of the document library's downloads.
//
// A queue of runners served greatest priority value first by the pool's
// workers (one in the process-wide pool), which hand each runner to its task
// manager to start and keep at most six transfers in flight; nothing starts
// while the network type is 0. The pool does no transfer: the end of every
// started try comes back through NotifyDownloadFinsh.
//
// Threads: any thread may call in. Lock order: task manager, pool, runner;
// the pool lock is never held while a runner is started. Destruction stops
// the workers and joins them; runners still queued are dropped unstarted.
// Never destroy a pool from one of its own workers (a start that fails at
// once reports on the worker: such a report must not end the manager).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace KIVO {

class BaseDownloadRunner;

class DownloadThread {
  public:
    static constexpr unsigned kMaxWorkers = 16;
    // A worker waits once this many transfers are in flight.
    static constexpr unsigned kMaxInFlight = 6;

    explicit DownloadThread(unsigned short count);
    ~DownloadThread();
    DownloadThread(const DownloadThread&) = delete;
    DownloadThread& operator=(const DownloadThread&) = delete;

    // The process-wide pool, created with one worker on first use.
    static DownloadThread* DefaultDownloadThread();
    // Destroys the process-wide pool (joining its workers); the next
    // DefaultDownloadThread makes a new one.
    static void ReleaseDownloadThread();

    // Adds workers while fewer than 16 exist.
    void AddThread(unsigned short count);
    // Queues the runner (state 2); false, nothing changed, once stopping.
    bool Commit(const std::shared_ptr<BaseDownloadRunner>& runner);
    // One started try has been handled: one transfer fewer in flight.
    void NotifyDownloadFinsh();
    void UpdateQuene();
    // The network may be back: wake a waiting worker.
    void NetworkChange();
    // Where the workers read the network type (0: no network). Unset or
    // empty: always connected.
    void SetNetworkSource(std::function<int()> source);

    size_t WorkerCount() const;
    unsigned InFlight() const;

  private:
    void Work();
    bool OnlineLocked() const;
    std::shared_ptr<BaseDownloadRunner> TakeGreatestLocked();

    std::vector<std::thread> workers_;
    // Values can change while queued (a runner asked for again is raised), so
    // the greatest is found at each take rather than kept in a heap.
    std::vector<std::shared_ptr<BaseDownloadRunner>> queue_;
    mutable std::recursive_mutex mutex_;
    std::condition_variable_any wake_;
    std::atomic<bool> running_{true};
    uint16_t in_flight_ = 0;
    std::function<int()> network_source_;
};

}  // namespace KIVO
