// Records of the net agent that cross the connection layer's agent facade.
// The facade passes them through without reading them; the agent defines
// their meaning. Records the agent alone reads carry no fields yet.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "connection/agent/kivo_net_agent_address.h"
#include "connection/base/kivo_app_info.h"

namespace KIVO {
namespace CONNECTION {

struct NetAgentHttpRequest {
    std::string service;
    // Begins with "/".
    std::string path;
    std::string user_id;
    std::map<std::string, std::string> headers;
    std::string body;
    std::map<std::string, std::string> options;
};

enum NetAgentBusinessType : int32_t {
    kNetAgentBusinessNone = 0,
};

struct NetAgentProxyConnectRequest {};
struct NetAgentProxyDataExtra {};
struct NetAgentInitConfigResult {};
struct ProxyServicesConnectEvent {};
struct ProxyServicesConnectInfo {};
struct DispatchInfo {};
struct NetAgentConnectData {};
struct NetAgentDisconnectData {};
struct NetAgentCollectedData {};

}  // namespace CONNECTION
}  // namespace KIVO
