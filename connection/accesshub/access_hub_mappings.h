// Value mappings shared by every builder and reader of access-hub messages.
// Pure functions; safe on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "accesshub.pb.h"

namespace KIVO {
namespace CONNECTION {

// The push service's name as agreed with the access hub. A setting: callers
// may pass another name to AccessHubServiceFromName.
extern const char kAccessHubDefaultPushServiceName[];

// Environment mode (0 test, 1 online, 2 alpha) to the message enumeration:
// 1 online, 0 test, anything else unset (alpha is never sent).
proto::Mode AccessHubModeFromEnvMode(int32_t env_mode);

// Environment mode as text: "test", "online", "alpha", otherwise empty.
std::string AccessHubModeName(int32_t env_mode);

// SERVICE_PUSH exactly when the name equals the push service's name byte for
// byte; SERVICE_UNSET otherwise, the empty name included.
proto::Service AccessHubServiceFromName(
    const std::string& service_name,
    const std::string& push_service_name = kAccessHubDefaultPushServiceName);

// HTTP method of a request as text: 0 "post", 1 "get", otherwise empty.
std::string AccessHubMethodName(int32_t method);

// Error codes built from a code the access hub sent. Computed in unsigned
// arithmetic, so a hostile code wraps instead of overflowing.
uint32_t AccessHubDroppedRequestError(int32_t reason);  // 5200000 + reason
uint32_t AccessHubAppConfigError(int32_t code);         // 0, or 5700000 + code

}  // namespace CONNECTION
}  // namespace KIVO
