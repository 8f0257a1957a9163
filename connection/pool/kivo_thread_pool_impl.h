// The worker pools behind KivoConnectionThreadPool: the named-task pool and
// the default pool. Thread-safe; the pools are created by the first Init and
// live as long as this object (destroying it stops and joins their tasks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "connection/pool/kivo_default_thread_pool.h"
#include "connection/pool/kivo_thread_pool.h"

namespace KIVO {
namespace CONNECTION {

class CThreadPoolImpl {
  public:
    CThreadPoolImpl() = default;
    CThreadPoolImpl(const CThreadPoolImpl&) = delete;
    CThreadPoolImpl& operator=(const CThreadPoolImpl&) = delete;
    ~CThreadPoolImpl() = default;

    // Creates the pools when missing, (re)sets their limits and records the
    // calling thread's task as the manager of releases. Always 0.
    int Init(int max_task_count, int auto_exit_ms);
    // Logs only; tasks keep running.
    void UnInit();
    // A task of kind 1 (normal) or 2 (I/O) for the caller; null when none.
    CKIVOTaskBase* GetTaskBase(int kind);
    int DetachTaskBase(CKIVOTaskBase* task);
    uint32_t AsyncRun(const std::function<void()>& job);
    bool SyncRun(const std::function<void()>& job, int timeout_ms);

    // The pools, empty before Init; for observers.
    std::shared_ptr<CThreadPool> named_pool();
    std::shared_ptr<CDefaultThreadPool> default_pool();

  private:
    std::mutex mutex_;
    std::shared_ptr<CThreadPool> named_;
    std::shared_ptr<CDefaultThreadPool> default_;
};

}  // namespace CONNECTION
}  // namespace KIVO
