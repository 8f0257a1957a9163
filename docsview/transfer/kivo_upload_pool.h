// KIVO::UploadThread: the workers that start the document library's uploads,
// first in, first out. A task's Upload only starts its transfer, so one
// worker serves any number of transfers; their ends come back through the
// task manager.
//
// Threads: any thread may call in; Upload runs on a worker, the pool's mutex
// released (a task that fails at once reports its end from inside Upload). Destruction stops the workers and joins them; tasks still
// queued are dropped unstarted. Never destroy a pool from its own worker.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace KIVO {

class BaseUploadTask;

class UploadThread {
  public:
    static constexpr unsigned kMaxWorkers = 16;

    explicit UploadThread(unsigned short count);
    ~UploadThread();
    UploadThread(const UploadThread&) = delete;
    UploadThread& operator=(const UploadThread&) = delete;

    // The process-wide pool, created with one worker on first use.
    static UploadThread* DefaultUploadThread();
    // Destroys it, joining its workers; the next call makes a new one.
    static void ReleaseUploadThread();

    void AddThread(unsigned short count);
    // Stops the workers and joins them; later commits fail.
    void Stop();
    // Queues the task; false (nothing queued, no throw) once stopping.
    bool Commit(const std::shared_ptr<BaseUploadTask>& task);
    void NotifyUploadFinsh();
    void UpdateQuene();
    size_t WorkerCount() const;

  private:
    void Work();

    std::vector<std::thread> workers_;
    std::deque<std::shared_ptr<BaseUploadTask>> queue_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> running_{true};
};

}  // namespace KIVO
