// The four callbacks a gateway caller registers, with their user contexts.
//
// Any thread may register or read; a recursive mutex guards the slots. A
// delivery reads function and context in one locked step (Get) and calls the
// function after the lock is released. An index outside 0..3 stores nothing
// and reads as empty.
#pragma once

#include <mutex>
#include <utility>

namespace KIVO {

enum KivoCallbackIndex {
    kCallbackExecute = 0,
    kCallbackNotify = 1,
    kCallbackInit = 2,
    kCallbackUninit = 3,
    kCallbackCount = 4,
};

class KivoCallbackBridge {
  public:
    KivoCallbackBridge();
    KivoCallbackBridge(const KivoCallbackBridge&) = delete;
    KivoCallbackBridge& operator=(const KivoCallbackBridge&) = delete;

    // A null function clears the slot.
    void RegisterCallback(int index, void* function, void* user_context);
    void* GetCallbackFunc(int index) const;
    void* GetUserContext(int index) const;
    // Function and context of one slot, read together.
    std::pair<void*, void*> Get(int index) const;

  private:
    mutable std::recursive_mutex lock_;
    std::pair<void*, void*> slots_[kCallbackCount] = {};
};

}  // namespace KIVO
