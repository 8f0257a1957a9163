// Datagram and ICMP send/receive of the socket functions.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cerrno>

#include <algorithm>
#include <cstring>

#include "base/socket/kivo_nat64.h"
#include "base/socket/kivo_sockaddr.h"
#include "base/socket/kivo_socket.h"

using namespace kivo_sockaddr;

namespace {

int SendOne(long long handle, const void* data, unsigned len, const void* addr, socklen_t addrLen) {
    return static_cast<int>(sendto(static_cast<int>(handle), data, len, MSG_NOSIGNAL,
                                   static_cast<const sockaddr*>(addr), addrLen));
}

// An IPv4 text from a dual-stack socket: the mapped form always, the NAT64
// form only where it is allowed; the larger result wins.
int SendToIpv4FromV6(long long handle,
                     const void* data,
                     unsigned len,
                     const char* ip,
                     unsigned short port) {
    sockaddr_in6 mapped{};
    if (!MakeMapped(ip, port, &mapped)) {
        errno = EINVAL;
        return -1;
    }
    int best = SendOne(handle, data, len, &mapped, sizeof(mapped));
    sockaddr_in6 nat64{};
    if (kivonet_nat64allowed(ip) && MakeNat64(ip, port, &nat64)) {
        best = std::max(best, SendOne(handle, data, len, &nat64, sizeof(nat64)));
    }
    return best;
}

bool BadDatagramArgs(long long handle, const void* data, unsigned len, const char* ip) {
    return handle == -1 || data == nullptr || len == 0 || ip == nullptr;
}

}  // namespace

int kivosocket_sendto(long long handle,
                      int family,
                      const void* data,
                      unsigned len,
                      const char* ip,
                      unsigned short port) {
    if (port == 0 || BadDatagramArgs(handle, data, len, ip)) {
        return 0;
    }
    if (family == 2) {
        sockaddr_in v4{};
        if (!MakeV4(ip, port, &v4)) {
            errno = EINVAL;
            return -1;
        }
        return SendOne(handle, data, len, &v4, sizeof(v4));
    }
    if (family == 30) {
        return SendToIpv4FromV6(handle, data, len, ip, port);
    }
    return -1;
}

int kivosocket_v6_sendto(long long handle,
                         const void* data,
                         unsigned len,
                         const char* ip,
                         int ipFamily,
                         unsigned short port) {
    if (port == 0 || BadDatagramArgs(handle, data, len, ip)) {
        return 0;
    }
    if (ipFamily == 2) {
        return SendToIpv4FromV6(handle, data, len, ip, port);
    }
    sockaddr_in6 v6{};
    if (!MakeV6(ip, port, &v6)) {
        errno = EINVAL;
        return -1;
    }
    return SendOne(handle, data, len, &v6, sizeof(v6));
}

int kivosocket_sendto_icmp(long long handle,
                           int family,
                           const void* data,
                           unsigned len,
                           const char* ip,
                           int port) {
    if (BadDatagramArgs(handle, data, len, ip)) {
        return -1;
    }
    if (family == 30) {
        sockaddr_in6 v6{};
        if (!MakeV6(ip, port, &v6)) {
            return -1;
        }
        return SendOne(handle, data, len, &v6, sizeof(v6));
    }
    if (family == 2) {
        sockaddr_in v4{};
        if (!MakeV4(ip, port, &v4)) {
            return -1;
        }
        return SendOne(handle, data, len, &v4, sizeof(v4));
    }
    return -1;
}

int kivosocket_recvfrom(long long handle,
                        void* buffer,
                        unsigned size,
                        char* fromIp,
                        unsigned short* fromPort) {
    if (handle == -1 || buffer == nullptr || size == 0) {
        return 0;
    }
    sockaddr_storage from{};
    socklen_t fromLen = sizeof(from);
    const int got = static_cast<int>(recvfrom(static_cast<int>(handle), buffer, size, 0,
                                              reinterpret_cast<sockaddr*>(&from), &fromLen));
    if (got >= 0) {
        char text[INET6_ADDRSTRLEN] = {0};
        unsigned short port = 0;
        SourceText(from, text, &port);
        if (fromPort != nullptr) {
            *fromPort = port;
        }
        if (fromIp != nullptr && text[0] != '\0') {
            std::strcpy(fromIp, text);
        }
    }
    return got;
}

int kivosocket_recvfrom_icmp(long long handle,
                             void* buffer,
                             unsigned size,
                             char* fromIp,
                             unsigned short* fromPort,
                             int* ttl,
                             int family) {
    if (handle == -1 || buffer == nullptr || size == 0) {
        return 0;
    }
    if (family != 2 && family != 30) {
        return -1;
    }
    const int got = kivosocket_recvfrom(handle, buffer, size, fromIp, fromPort);
    if (ttl != nullptr) {
        int value = 0;
        socklen_t len = sizeof(value);
        if (getsockopt(static_cast<int>(handle), IPPROTO_IP, IP_TTL, &value, &len) == 0) {
            *ttl = value;
        }
    }
    return got;
}
