// Address refresh over the link: the request (type 26) and its reply
// (type 27). Builders leave *body untouched and return false when nothing can
// be sent; readers return false for a body that does not parse. Pure; safe
// on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "connection/accesshub/access_hub_address_groups.h"
#include "connection/agent/kivo_net_agent_types.h"

namespace KIVO {
namespace CONNECTION {

// All five fields present. Refuses transaction id 0.
bool BuildAccesshubDispatchRequestBody(uint64_t tx_id,
                                       const KivoAppInfo& app_info,
                                       std::string* body);

struct AccessHubDispatchReply {
    int32_t code = 0;
    std::string message;
    // 0 when the reply carries no data, which matches no refresh.
    uint64_t tx_id = 0;
    // Groups in order, then "opt_ports" when the reply names extra ports.
    KivoNetAgentAddressInfo update;
};
bool ReadAccesshubDispatchResponse(const std::string& body, AccessHubDispatchReply* reply);

}  // namespace CONNECTION
}  // namespace KIVO
