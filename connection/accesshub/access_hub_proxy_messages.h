// Messages of a proxy-service connection on a long-link stream: data up
// (type 17), acknowledgement (18), established (19), broken (20), data down
// (21) and redirect (22). Builders leave *body untouched and return false
// when nothing can be sent; readers return false for a body that does not
// parse. Pure; safe on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "connection/accesshub/access_hub_address_groups.h"
#include "connection/accesshub/access_hub_mappings.h"
#include "connection/agent/kivo_net_agent_types.h"

namespace KIVO {
namespace CONNECTION {

struct AccessHubUpwardInput {
    // Seconds since 1970 times 10000 plus the next sequence number.
    uint64_t tx_id = 0;
    std::string service_name;
    bool need_ack = false;
    std::string data;
};

// All eight fields present.
bool BuildPCUpwardMessageBody(
    const KivoAppInfo& app_info,
    const AccessHubUpwardInput& input,
    std::string* body,
    const std::string& push_service_name = kAccessHubDefaultPushServiceName);

bool ReadPCUpwardMessageAck(const std::string& body, uint64_t* tx_id);

struct AccessHubProxyEstablished {
    uint32_t elapse_ms = 0;
    // 0 connection pool, 1 connection pool after waiting, 2 new connection.
    uint32_t source = 0;
};
bool ReadPCEstablished(const std::string& body, AccessHubProxyEstablished* established);

// The message has no fields; only whether it parses matters.
bool ReadPCBroken(const std::string& body);

bool ReadPCDownwardMessage(const std::string& body, std::string* data);

// Random text from field 1, secret text from field 2, the groups in order,
// then "opt_ports" when field 4 names ports.
bool ReadRedirect(const std::string& body, KivoNetAgentAddressInfo* update);

}  // namespace CONNECTION
}  // namespace KIVO
