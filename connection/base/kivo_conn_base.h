// The one object the connection layer's modules share: the queue runner they
// post through, and the network task "net" with the mask of modules using it.
//
// Modules take a copy of GetInstance() in their constructors; the object lives
// until the last copy goes (the process-global copy is dropped at exit).
// GetNetTask, AddModuleRef and RemoveModuleRef may be called from any thread
// (serialised by a mutex); GetQueueRunner needs no lock and is never null.
// Destruction cuts the runner loose first (jobs still queued are skipped),
// then stops and releases the network task.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "base/base_export.h"
#include "connection/runner/kivo_conn_queue_runner.h"

class CKIVOTaskIO;

namespace KIVO {
namespace CONNECTION {

// Module bits of the network task's users.
constexpr int kKivoModuleNetDetect = 2;

class KIVO_BASE_API BaseImpl {
  public:
    // Null only after process exit has begun.
    static std::shared_ptr<BaseImpl> GetInstance();

    BaseImpl();
    BaseImpl(const BaseImpl&) = delete;
    BaseImpl& operator=(const BaseImpl&) = delete;
    virtual ~BaseImpl();

    // The "net" task, created on first use and (re)started when not running.
    CKIVOTaskIO* GetNetTask();
    void AddModuleRef(int bit);
    // Clears the bit; when no bit is left a running network task is stopped
    // (the task object stays for a later GetNetTask).
    void RemoveModuleRef(int bit);
    int GetModuleMask() const;

    KIVO::BASE::CKivoQueueRunner* GetQueueRunner() const { return runner_; }

  private:
    mutable std::mutex mutex_;
    int module_mask_ = 0;
    CKIVOTaskIO* net_task_ = nullptr;
    KIVO::BASE::CKivoQueueRunner* const runner_;
};

}  // namespace CONNECTION
}  // namespace KIVO
