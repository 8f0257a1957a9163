/*
 * Holds function and context pairs in a vector whose size is fixed at construction, so the index
 * check needs no lock while access to a slot does.
 */
#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"

namespace KIVO {

// A negative count gives zero slots instead of wrapping to a huge size_t.
KivoHallaCallbackBridge::KivoHallaCallbackBridge(int slotCount)
    : slots_(static_cast<size_t>(slotCount > 0 ? slotCount : 0)) {}

KivoHallaCallbackBridge::~KivoHallaCallbackBridge() {
    Clear();
}

void KivoHallaCallbackBridge::RegisterCallback(int index, void* function, void* context) {
    if (!InRange(index))
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    slots_[index].function = function;
    // A null function drops the context as well, so an empty slot never hands out a leftover
    // pointer.
    slots_[index].context = function ? context : nullptr;
}

KivoHallaCallbackSlot KivoHallaCallbackBridge::GetCallback(int index) const {
    if (!InRange(index))
        return {};
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return slots_[index];
}

void* KivoHallaCallbackBridge::GetCallbackFunc(int index) const {
    return GetCallback(index).function;
}

void* KivoHallaCallbackBridge::GetUserContext(int index) const {
    return GetCallback(index).context;
}

void KivoHallaCallbackBridge::Clear() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (KivoHallaCallbackSlot& slot : slots_)
        slot = {};
}

}  // namespace KIVO
