#include "datacenter/kernel/modules/push/push_environment.h"

#include <limits>

namespace KIVO {

uint64_t PushUserId(IPushEnvironment* environment) {
    if (environment == nullptr) {
        return 0;
    }
    const uint64_t id = environment->GetUintUserID();
    if (id != 0) {
        return id;
    }
    const std::string text = environment->GetDefUserID();
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (kMax - digit) / 10) {
            return kMax;
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace KIVO
