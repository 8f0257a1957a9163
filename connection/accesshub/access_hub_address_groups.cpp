#include "connection/accesshub/access_hub_address_groups.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "base/log/kivo_log.h"

namespace KIVO {
namespace CONNECTION {

const char kAccessHubOptPortsGroupName[] = "opt_ports";

namespace {

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::vector<std::string> CollectHosts(const std::vector<NetAgentAddressGroup>& groups, bool quic) {
    std::vector<std::string> hosts;
    for (const auto& group : groups) {
        for (const auto& node : quic ? group.quic_addresses : group.tcp_addresses) {
            std::string host;
            int32_t port = 0;
            if (GetAddressFromNode(node, &host, &port) && !host.empty())
                hosts.push_back(host);
        }
    }
    return hosts;
}

}  // namespace

bool GetAddressFromNode(const std::string& node, std::string* host, int32_t* port) {
    if (node.empty())
        return false;
    const size_t colon = node.rfind(':');
    if (colon == std::string::npos) {
        syslog_ex(1, kivolog_notice, "NetAgentUtility", __LINE__, "[GetAddressFromNode] failed");
        return false;
    }
    // Like atoi, but a value beyond int is refused rather than undefined.
    const std::string digits = node.substr(colon + 1);
    errno = 0;
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN || value == 0)
        return false;
    *host = TrimBlanks(node.substr(0, colon));
    *port = static_cast<int32_t>(value);
    return true;
}

void BuildAddressNodes(const std::vector<std::string>& hosts,
                       const std::vector<uint32_t>& ports,
                       std::vector<std::string>* out) {
    if (hosts.empty() || ports.empty())
        return;
    const size_t count = hosts.size() > ports.size() ? hosts.size() : ports.size();
    out->reserve(out->size() + count);
    for (size_t i = 0; i < count; ++i)
        out->push_back(hosts[i % hosts.size()] + ":" + std::to_string(ports[i % ports.size()]));
}

void AppendOptPortsGroup(const std::vector<uint32_t>& ports,
                         std::vector<NetAgentAddressGroup>* groups) {
    if (ports.empty())
        return;
    NetAgentAddressGroup extra;
    extra.name = kAccessHubOptPortsGroupName;
    BuildAddressNodes(CollectHosts(*groups, true), ports, &extra.quic_addresses);
    BuildAddressNodes(CollectHosts(*groups, false), ports, &extra.tcp_addresses);
    groups->push_back(std::move(extra));
}

}  // namespace CONNECTION
}  // namespace KIVO
