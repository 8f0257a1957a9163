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
    std::lock_guard<std::recursive_mutex> lock(lock_);
    slots_[index] = function ? std::make_pair(function, user_context)
                             : std::make_pair<void*, void*>(nullptr, nullptr);
}

void* KivoCallbackBridge::GetCallbackFunc(int index) const {
    return Get(index).first;
}

void* KivoCallbackBridge::GetUserContext(int index) const {
    return Get(index).second;
}

std::pair<void*, void*> KivoCallbackBridge::Get(int index) const {
    if (!InRange(index))
        return {nullptr, nullptr};
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return slots_[index];
}

}  // namespace KIVO
