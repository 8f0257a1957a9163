#include "gateway/log/gateway_log.h"

#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace GATEWAY {

std::string LogSafe(const std::string& text) {
    return text.empty() ? text : MaskSecrets(text);
}

std::string LogSafe(const char* text) {
    return LogSafe(std::string(text ? text : ""));
}

}  // namespace GATEWAY
}  // namespace KIVO
