// The four callbacks a gateway caller registers, with their user contexts.
//
// Any thread may register or deliver. A delivery (Call) reads function and
// context together and runs with no lock held; a registration that replaces
// or clears a slot returns only once no delivery of the old function is
// still running (unless it is made from inside such a delivery), so the
// caller may then destroy its receiver. An index outside 0..3 stores nothing
// and reads as empty.
#pragma once

#include <functional>
#include <utility>

#include "base/thread/kivo_callback_slot.h"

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
    // Function and user context of one slot.
    using Slot = std::pair<void*, void*>;

    KivoCallbackBridge();
    KivoCallbackBridge(const KivoCallbackBridge&) = delete;
    KivoCallbackBridge& operator=(const KivoCallbackBridge&) = delete;

    // A null function clears the slot.
    void RegisterCallback(int index, void* function, void* user_context);
    void* GetCallbackFunc(int index) const;
    void* GetUserContext(int index) const;
    // Function and context of one slot, read together.
    Slot Get(int index) const;
    // Runs deliver(slot) when the slot holds a function; false when empty.
    bool Call(int index, const std::function<void(const Slot&)>& deliver) const;

  private:
    KivoCallbackSlot<Slot> slots_[kCallbackCount];
};

}  // namespace KIVO
