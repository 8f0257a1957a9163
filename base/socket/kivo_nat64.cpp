#include "base/socket/kivo_nat64.h"

#include <arpa/inet.h>

#include <atomic>

namespace {

std::atomic<bool> g_nat64Enabled{true};

bool InNet(uint32_t hostOrder, uint32_t net, int prefixBits) {
    const uint32_t mask = prefixBits == 0 ? 0 : ~uint32_t{0} << (32 - prefixBits);
    return (hostOrder & mask) == net;
}

}  // namespace

void kivonet_setnat64enabled(bool enabled) {
    g_nat64Enabled.store(enabled);
}

bool kivonet_isnat64enabled() {
    return g_nat64Enabled.load();
}

bool kivonet_isglobalipv4(uint32_t addressNetworkOrder) {
    const uint32_t a = ntohl(addressNetworkOrder);
    struct Range {
        uint32_t net;
        int bits;
    };
    static const Range kNonGlobal[] = {
        {0x00000000, 8},   // "this network"
        {0x0A000000, 8},   // private
        {0x64400000, 10},  // shared address space
        {0x7F000000, 8},   // loopback
        {0xA9FE0000, 16},  // link-local
        {0xAC100000, 12},  // private
        {0xC0A80000, 16},  // private
        {0xE0000000, 4},   // multicast
        {0xF0000000, 4},   // reserved and broadcast
    };
    for (const Range& r : kNonGlobal) {
        if (InNet(a, r.net, r.bits)) {
            return false;
        }
    }
    return true;
}

bool kivonet_nat64allowed(const char* ipv4Text) {
    if (!kivonet_isnat64enabled() || ipv4Text == nullptr) {
        return false;
    }
    in_addr addr{};
    if (inet_pton(AF_INET, ipv4Text, &addr) != 1) {
        return false;
    }
    return kivonet_isglobalipv4(addr.s_addr);
}
