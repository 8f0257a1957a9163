// One dispatch result of access-hub addresses, as the name service, the
// local-DNS dispatch, the link's address refresh and a redirect deliver it.
// Plain records, copied whole by value. The stream-crypto texts are secrets:
// never log them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KIVO {
namespace CONNECTION {

struct NetAgentAddressGroup {
    // "hard_code_group", "localdns", "opt_ports" or the dispatcher's name.
    std::string name;
    // "host:port" texts for the QUIC link (kind 1) and the multi-TCP link
    // (kind 2), in the order they are tried.
    std::vector<std::string> quic_addresses;
    std::vector<std::string> tcp_addresses;
};

struct KivoNetAgentAddressInfo {
    uint64_t reserved_word = 0;
    // Empty: keep the current text.
    std::string random_text;
    std::string secret_text;
    std::string http_access_text;
    std::string proxy_access_text;
    std::string spare_text;
    std::vector<NetAgentAddressGroup> groups;
};

}  // namespace CONNECTION
}  // namespace KIVO
