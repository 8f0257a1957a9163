// The direct path of the "/room" result operations: the C function of a
// callback-bridge slot, and the printing of a routed result map. Any thread
// (the operations call them on the main task).
#pragma once

#include <string>

#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {
namespace room_older {

// Calls the slot's function with (seq, code, args..., context) after the
// "[callback]" info line; false (and no line) when the slot is empty.
template <class Function, class... Args>
bool CallSlot(int slot, const char* name, unsigned seq, int code, Args... args) {
    KivoHallaCallbackSlot entry = KivoHallaDCImpl::Instance().GetBridge().GetCallback(slot);
    if (!entry.function)
        return false;
    HALLADC_INFO("[callback] %s, seq: %u, error code: %d", name, seq, code);
    reinterpret_cast<Function>(entry.function)(seq, code, args..., entry.context);
    return true;
}

// Compact JSON of the map, members in key order, no encryption.
std::string PrintResult(VariantMap map);
// The error-result record of the code, printed.
std::string PrintRetResult(int code);
// A non-empty text as it is, else the error-result record of the code.
std::string TextOrRetResult(int code, const std::string& text);

}  // namespace room_older
}  // namespace KIVO
