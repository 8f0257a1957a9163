#include "base/socket/kivo_sockaddr.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

namespace kivo_sockaddr {

namespace {

const unsigned char kNat64Prefix[12] = {0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};

bool MakeWithPrefix(const unsigned char* prefix12,
                    const char* ipv4Text,
                    int port,
                    sockaddr_in6* out) {
    in_addr v4{};
    if (ipv4Text == nullptr || inet_pton(AF_INET, ipv4Text, &v4) != 1) {
        return false;
    }
    std::memset(out, 0, sizeof(*out));
    out->sin6_family = AF_INET6;
    out->sin6_port = htons(static_cast<uint16_t>(port));
    std::memcpy(out->sin6_addr.s6_addr, prefix12, 12);
    std::memcpy(out->sin6_addr.s6_addr + 12, &v4, 4);
    return true;
}

void DottedFromLastFour(const unsigned char* bytes16, char* out) {
    std::snprintf(out, INET_ADDRSTRLEN, "%d.%d.%d.%d", bytes16[12], bytes16[13], bytes16[14],
                  bytes16[15]);
}

}  // namespace

int ToPlatformFamily(int family) {
    if (family == 2) {
        return AF_INET;
    }
    if (family == 30) {
        return AF_INET6;
    }
    return -1;
}

int SocketDomain(long long handle) {
    int domain = -1;
    socklen_t len = sizeof(domain);
    if (getsockopt(static_cast<int>(handle), SOL_SOCKET, SO_DOMAIN, &domain, &len) != 0) {
        return -1;
    }
    return domain;
}

bool MakeV4(const char* ipv4Text, int port, sockaddr_in* out) {
    std::memset(out, 0, sizeof(*out));
    if (ipv4Text == nullptr || inet_pton(AF_INET, ipv4Text, &out->sin_addr) != 1) {
        return false;
    }
    out->sin_family = AF_INET;
    out->sin_port = htons(static_cast<uint16_t>(port));
    return true;
}

bool MakeV6(const char* ipv6Text, int port, sockaddr_in6* out) {
    std::memset(out, 0, sizeof(*out));
    if (ipv6Text == nullptr || inet_pton(AF_INET6, ipv6Text, &out->sin6_addr) != 1) {
        return false;
    }
    out->sin6_family = AF_INET6;
    out->sin6_port = htons(static_cast<uint16_t>(port));
    return true;
}

bool MakeMapped(const char* ipv4Text, int port, sockaddr_in6* out) {
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return MakeWithPrefix(kMapped, ipv4Text, port, out);
}

bool MakeNat64(const char* ipv4Text, int port, sockaddr_in6* out) {
    return MakeWithPrefix(kNat64Prefix, ipv4Text, port, out);
}

void SourceText(const sockaddr_storage& from, char* out, unsigned short* port) {
    out[0] = '\0';
    if (from.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(from);
        if (inet_ntop(AF_INET, &a.sin_addr, out, INET_ADDRSTRLEN) == nullptr) {
            out[0] = '\0';
        }
        if (port != nullptr) {
            *port = ntohs(a.sin_port);
        }
        return;
    }
    if (from.ss_family != AF_INET6) {
        return;
    }
    const auto& a = reinterpret_cast<const sockaddr_in6&>(from);
    if (port != nullptr) {
        *port = ntohs(a.sin6_port);
    }
    const unsigned char* b = a.sin6_addr.s6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a.sin6_addr) || std::memcmp(b, kNat64Prefix, 12) == 0) {
        DottedFromLastFour(b, out);
        return;
    }
    if (inet_ntop(AF_INET6, &a.sin6_addr, out, INET6_ADDRSTRLEN) == nullptr) {
        out[0] = '\0';
    }
}

}  // namespace kivo_sockaddr
