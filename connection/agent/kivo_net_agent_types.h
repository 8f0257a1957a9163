// Records of the net agent that cross the connection layer's agent facade.
// The facade passes them through without reading them; the agent defines
// their meaning. Records the agent alone reads carry no fields yet.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {

struct KivoAppInfo {
    uint32_t app_id = 0;
    int32_t biz_type = 0;
    int32_t mode = 0;
    std::string user_id;
    std::string device_id;
};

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
