// The validity token that queued calls of an object target instead of the
// object itself.
//
// It is reference-counted (each queued call holds one reference) and points
// back to its owner until the owner cuts it loose, normally first thing in
// the owner's destructor; calls whose turn comes afterwards are skipped.
// Cutting loose and checking may happen on different threads.
#pragma once

#include <atomic>

#include "base/task/kivo_refcount.h"

template <class T, bool kUnused, class Base>
class CScopeHolder : public Base {
  public:
    explicit CScopeHolder(T* owner) : owner_(owner) {}

    // The holder is itself what a queued call keeps alive.
    CRefCountSafe* GetCallHolder() override { return nullptr; }
    bool IsCallTargetValid() override { return owner_.load(std::memory_order_acquire) != nullptr; }

    void CutLoose() { owner_.store(nullptr, std::memory_order_release); }
    T* owner() const { return owner_.load(std::memory_order_acquire); }

  private:
    std::atomic<T*> owner_;
};
