// Host:port address texts of dispatch results and the rule that turns a
// reply's extra ports into one more group, "opt_ports". The name-service
// codec, the link's address refresh and redirects share them. Pure; safe on
// any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connection/agent/kivo_net_agent_address.h"

namespace KIVO {
namespace CONNECTION {

extern const char kAccessHubOptPortsGroupName[];

// Splits "host:port" at the last colon. Returns false, leaving the outputs
// alone, for an empty text, no colon (logged), or a port that reads as 0 or
// does not fit an int. The host loses surrounding blanks; brackets stay.
bool GetAddressFromNode(const std::string& node, std::string* host, int32_t* port);

// hosts[i % hosts] + ":" + ports[i % ports] for i below the larger count,
// appended to *out; nothing when either list is empty.
void BuildAddressNodes(const std::vector<std::string>& hosts,
                       const std::vector<uint32_t>& ports,
                       std::vector<std::string>* out);

// Appends the "opt_ports" group built from every host of |groups| (each
// occurrence counted; a text that does not split or gives an empty host adds
// none) when |ports| holds at least one port.
void AppendOptPortsGroup(const std::vector<uint32_t>& ports,
                         std::vector<NetAgentAddressGroup>* groups);

}  // namespace CONNECTION
}  // namespace KIVO
