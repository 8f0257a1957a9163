// The default pool (type 2): anonymous jobs go to any available normal task,
// at most the maximum count of them (5); beyond that a job waits behind the
// task chosen least recently. Thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "connection/pool/kivo_thread_pool_base.h"

class CDefaultThreadPool final : public CThreadPoolBase,
                                 public std::enable_shared_from_this<CDefaultThreadPool> {
  public:
    CDefaultThreadPool() : CThreadPoolBase(2) {}
    // Tasks still call this object's hooks: stop them before its type unwinds.
    ~CDefaultThreadPool() override { ShutDown(); }

    // Posts job to a pool task; the call id, 0 when the job was dropped (no
    // task, no runner, empty job).
    uint32_t AsyncRun(const std::function<void()>& job);
    // Runs job on a pool task and waits up to timeout_ms; true when it ran.
    bool SyncRun(const std::function<void()>& job, int timeout_ms);

  protected:
    std::weak_ptr<CThreadPoolBase> WeakSelf() override { return weak_from_this(); }

  private:
    // With the lock held: a started task marked as just handed out, or null.
    CKIVOTaskBase* FindAvalibleTaskBase();

    uint64_t hand_out_count_ = 0;
};
