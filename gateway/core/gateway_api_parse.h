// Splitting an API text "/module/method" at its first two slashes. The
// method keeps any further slashes; nothing is trimmed or case-changed.
// A refusal writes one error line (tag "GatewayImpl"). Any thread.
#pragma once

#include <string>

namespace KIVO {

bool ParseApi(const std::string& api, std::string& module, std::string& method);

}  // namespace KIVO
