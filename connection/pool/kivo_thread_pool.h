// The named-task pool (type 1): callers take a task of a kind for their own
// use and give it back with DetachTaskBase. Thread-safe.
#pragma once

#include <memory>

#include "connection/pool/kivo_thread_pool_base.h"

class CThreadPool final : public CThreadPoolBase, public std::enable_shared_from_this<CThreadPool> {
  public:
    CThreadPool() : CThreadPoolBase(1) {}
    // Tasks still call this object's hooks: stop them before its type unwinds.
    ~CThreadPool() override { ShutDown(); }

    // A started task of `kind` (1 normal, 2 I/O) owned by the caller; null
    // ("max thread pool") when the pool is full, or for an unknown kind.
    CKIVOTaskBase* GetTaskBase(int kind);
    // Gives a task back; it joins the idle list at its next idle moment.
    // False for null or a task this pool does not have in use.
    bool DetachTaskBase(CKIVOTaskBase* task);

  protected:
    std::weak_ptr<CThreadPoolBase> WeakSelf() override { return weak_from_this(); }
};
