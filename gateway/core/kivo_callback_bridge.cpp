#include "gateway/core/kivo_callback_bridge.h"

#include "gateway/log/gateway_log.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "CB_BRIDGE";

bool InRange(int index) {
    return index >= 0 && index < kCallbackCount;
}
}  // namespace

KivoCallbackBridge::KivoCallbackBridge() {
    GW_INFO(kTag, "%s, init callback list size: %d", "KivoCallbackBridge",
            static_cast<int>(kCallbackCount));
}

void KivoCallbackBridge::RegisterCallback(int index, void* function, void* user_context) {
    if (!InRange(index))
        return;
    slots_[index].Set(function ? Slot(function, user_context) : Slot(nullptr, nullptr));
}

void* KivoCallbackBridge::GetCallbackFunc(int index) const {
    return Get(index).first;
}

void* KivoCallbackBridge::GetUserContext(int index) const {
    return Get(index).second;
}

KivoCallbackBridge::Slot KivoCallbackBridge::Get(int index) const {
    if (!InRange(index))
        return {nullptr, nullptr};
    return slots_[index].Get();
}

bool KivoCallbackBridge::Call(int index, const std::function<void(const Slot&)>& deliver) const {
    if (!InRange(index))
        return false;
    return slots_[index].Call([&](const Slot& slot) {
        if (!slot.first)
            return false;
        deliver(slot);
        return true;
    });
}

}  // namespace KIVO
