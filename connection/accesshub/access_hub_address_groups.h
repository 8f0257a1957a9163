// Access addresses as dispatch replies and redirects carry them, and the rule
// that turns their extra ports into one more group, "opt_ports". Pure; safe
// on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KIVO {
namespace CONNECTION {

extern const char kAccessHubOptPortsGroupName[];

struct AccessHubAddressGroup {
    std::string name;
    // Each "host:port", kept in the order the hub sent them.
    std::vector<std::string> quic_addresses;
    std::vector<std::string> tcp_addresses;
};

// A fresh dispatch result: the stream-crypto texts (secrets: never log them)
// and the groups in the order the client tries them.
struct AccessHubAddressUpdate {
    std::string random_text;
    std::string secret_text;
    std::vector<AccessHubAddressGroup> groups;
};

// Splits "host:port" at the last colon. Returns false, leaving the outputs
// alone, for an empty text, no colon, or a port that reads as 0 or does not
// fit an int. The host loses surrounding blanks; brackets stay.
bool AccessHubSplitAddress(const std::string& node, std::string* host, int* port);

// hosts[i % hosts] + ":" + ports[i % ports] for i below the larger count;
// nothing when either list is empty.
std::vector<std::string> AccessHubBuildAddressNodes(const std::vector<std::string>& hosts,
                                                    const std::vector<uint32_t>& ports);

// Appends the "opt_ports" group built from every host of |groups| (each
// occurrence counted) when |ports| holds at least one port.
void AccessHubAppendOptPortsGroup(const std::vector<uint32_t>& ports,
                                  std::vector<AccessHubAddressGroup>* groups);

}  // namespace CONNECTION
}  // namespace KIVO
