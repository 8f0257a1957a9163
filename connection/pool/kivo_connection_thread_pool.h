// Process-wide front of the worker pools. Every operation forwards to
// CThreadPoolImpl (see there); any thread may call. The instance lives from
// the first GetInstance until process exit, when its pools stop and join
// their tasks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/base_export.h"

class CKIVOTaskBase;

namespace KIVO {
namespace CONNECTION {

class CThreadPoolImpl;

class KIVO_BASE_API KivoConnectionThreadPool {
  public:
    // Null only after process exit has begun.
    static std::shared_ptr<KivoConnectionThreadPool> GetInstance();

    KivoConnectionThreadPool();
    virtual ~KivoConnectionThreadPool();

    int Init(int max_task_count, int auto_exit_ms);
    void UnInit();
    CKIVOTaskBase* GetTaskBase(int kind);
    int DetachTaskBase(CKIVOTaskBase* task);
    uint32_t AsyncRun(const std::function<void()>& job);
    bool SyncRun(const std::function<void()>& job, int timeout_ms);

  private:
    std::shared_ptr<CThreadPoolImpl> impl_;
};

}  // namespace CONNECTION
}  // namespace KIVO
