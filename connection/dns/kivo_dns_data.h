// Records the DNS module hands to its callers and receives from the name
// service. Plain values: copy freely, no thread rules of their own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KIVO {
namespace CONNECTION {

// (address text, family): 2 = IPv4, 30 = IPv6.
using DNSAddressList = std::vector<std::pair<std::string, int>>;

// 0 = system resolver first; 1 = name service first. Other values prefer
// neither side.
using DNSStrategy = int;
constexpr DNSStrategy kDNSStrategyLocalFirst = 0;
constexpr DNSStrategy kDNSStrategyKivoNSFirst = 1;

// Source bits of an address.
constexpr int kDNSSourceLocal = 1;
constexpr int kDNSSourceKivoNS = 2;

// Feedback states of an address.
constexpr int kDNSStateUntried = 0;
constexpr int kDNSStateReached = 1;
constexpr int kDNSStateConnectFailed = 2;
constexpr int kDNSStateHandshakeFailed = 3;

// Feedback types reported by the connection code.
constexpr int kDNSFeedbackConnectFailed = 1;
constexpr int kDNSFeedbackHandshakeFailed = 2;
constexpr int kDNSFeedbackReached = 3;

// One address set delivered by the name service.
struct NSAddressSet {
    std::string text;
    DNSAddressList addresses;
    int number = 0;
};

// One address of an answer.
struct DNSIPInfo {
    std::string ns_text;
    int sources = 0;
    std::string ip;
    int family = 0;
    int ns_number = 0;
    int state = 0;
};

// The answer of one lookup of the DNS module.
struct DNSData {
    std::string backup_ip;
    std::string backup_domain;
    std::vector<DNSIPInfo> ips;
    int64_t start_time = 0;
    int64_t end_time = 0;
    bool local_from_cache = false;
    bool ns_from_cache = false;
    bool reached_recently = false;
};

}  // namespace CONNECTION
}  // namespace KIVO
