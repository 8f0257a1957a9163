#include "base/socket/kivo_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

#include <cstring>

#include "base/socket/kivo_nat64.h"
#include "base/socket/kivo_sockaddr.h"

using namespace kivo_sockaddr;

namespace {

int Fd(long long handle) {
    return static_cast<int>(handle);
}

bool SetIntOption(long long handle, int level, int name, int value) {
    if (handle == -1) {
        return false;
    }
    return setsockopt(Fd(handle), level, name, &value, sizeof(value)) == 0;
}

bool GetIntOption(long long handle, int level, int name, int* value) {
    if (handle == -1 || value == nullptr) {
        return false;
    }
    socklen_t len = sizeof(*value);
    return getsockopt(Fd(handle), level, name, value, &len) == 0;
}

bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags != -1 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool SetTimeout(int fd, int name, int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    return setsockopt(fd, SOL_SOCKET, name, &tv, sizeof(tv)) == 0;
}

bool ConnectStarted(int fd, const sockaddr* addr, socklen_t len) {
    return connect(fd, addr, len) == 0 || errno == EINPROGRESS;
}

}  // namespace

long long kivosocket_create(bool tcp, bool reuse, int family) {
    const int domain = ToPlatformFamily(family);
    if (domain == -1) {
        errno = EAFNOSUPPORT;
        return -1;
    }
    const int fd = socket(domain, tcp ? SOCK_STREAM : SOCK_DGRAM, tcp ? IPPROTO_TCP : 0);
    if (fd == -1) {
        return -1;
    }
    if (!SetNonBlocking(fd)) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    // Linux has no SO_NOSIGPIPE: every send passes MSG_NOSIGNAL instead.
    if (domain == AF_INET6) {
        SetIntOption(fd, IPPROTO_IPV6, IPV6_V6ONLY, 0);  // dual stack
    }
    if (reuse) {
        SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
        SetIntOption(fd, SOL_SOCKET, SO_REUSEPORT, 1);
    }
    if (!tcp) {
        SetIntOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
    }
    return fd;
}

long long kivosocket_create_block(bool tcp, int sendTimeoutMs, int recvTimeoutMs) {
    const int fd = socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, tcp ? IPPROTO_TCP : 0);
    if (fd == -1) {
        return -1;
    }
    SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    if (sendTimeoutMs != 0) {
        SetTimeout(fd, SO_SNDTIMEO, sendTimeoutMs);
    }
    if (recvTimeoutMs != 0) {
        SetTimeout(fd, SO_RCVTIMEO, recvTimeoutMs);
    }
    if (!tcp) {
        SetIntOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
    }
    return fd;
}

long long kivosocket_create_icmp(int family) {
    int fd = -1;
    if (family == 30) {
        fd = socket(AF_INET6, SOCK_DGRAM, IPPROTO_ICMPV6);
    } else if (family == 2) {
        fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    } else {
        errno = EAFNOSUPPORT;
        return -1;
    }
    if (fd == -1) {
        return -1;
    }
    if (!SetNonBlocking(fd)) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    SetIntOption(fd, SOL_SOCKET, SO_BROADCAST, 1);
    return fd;
}

bool kivosocket_isvalid(long long handle) {
    return handle != -1;
}

bool kivosocket_close(long long handle) {
    if (handle == -1) {
        return false;
    }
    return close(Fd(handle)) == 0;
}

bool kivosocket_setsendbufsize(long long handle, int size) {
    return SetIntOption(handle, SOL_SOCKET, SO_SNDBUF, size);
}

bool kivosocket_setrecvbufsize(long long handle, int size) {
    return SetIntOption(handle, SOL_SOCKET, SO_RCVBUF, size);
}

bool kivosocket_getsendbufsize(long long handle, int* size) {
    return GetIntOption(handle, SOL_SOCKET, SO_SNDBUF, size);
}

bool kivosocket_getrecvbufsize(long long handle, int* size) {
    return GetIntOption(handle, SOL_SOCKET, SO_RCVBUF, size);
}

bool kivosocket_setnodelay(long long handle, bool on) {
    return SetIntOption(handle, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0);
}

bool kivosocket_setttl_icmp(long long handle, int ttl) {
    return SetIntOption(handle, IPPROTO_IP, IP_TTL, ttl);
}

bool kivosocket_setmulticastttl(long long handle, int ttl) {
    if (handle == -1) {
        return false;
    }
    const unsigned char value = static_cast<unsigned char>(ttl);
    return setsockopt(Fd(handle), IPPROTO_IP, IP_MULTICAST_TTL, &value, sizeof(value)) == 0;
}

bool kivosocket_joingroup(long long handle, const char* group, const char* interfaceIp) {
    if (handle == -1 || group == nullptr || interfaceIp == nullptr) {
        return false;
    }
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
    hints.ai_family = AF_INET;
    addrinfo* groupInfo = nullptr;
    addrinfo* ifInfo = nullptr;
    if (getaddrinfo(group, nullptr, &hints, &groupInfo) != 0) {
        return false;
    }
    if (getaddrinfo(interfaceIp, nullptr, &hints, &ifInfo) != 0) {
        freeaddrinfo(groupInfo);
        return false;
    }
    const in_addr ifAddr = reinterpret_cast<sockaddr_in*>(ifInfo->ai_addr)->sin_addr;
    ip_mreq request{};
    request.imr_multiaddr = reinterpret_cast<sockaddr_in*>(groupInfo->ai_addr)->sin_addr;
    request.imr_interface = ifAddr;
    freeaddrinfo(groupInfo);
    freeaddrinfo(ifInfo);
    if (setsockopt(Fd(handle), IPPROTO_IP, IP_MULTICAST_IF, &ifAddr, sizeof(ifAddr)) != 0) {
        return false;
    }
    return setsockopt(Fd(handle), IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof(request)) == 0;
}

unsigned kivosocket_getunreaddatalen(long long handle) {
    if (handle == -1) {
        return 0;
    }
    int pending = 0;
    if (ioctl(Fd(handle), FIONREAD, &pending) != 0 || pending < 0) {
        return 0;
    }
    return static_cast<unsigned>(pending);
}

bool kivosocket_connect(long long handle, const char* host, int port) {
    if (handle == -1 || host == nullptr) {
        errno = EINVAL;
        return false;
    }
    const int fd = Fd(handle);
    if (SocketDomain(handle) == AF_INET) {
        sockaddr_in v4{};
        return MakeV4(host, port, &v4) &&
               ConnectStarted(fd, reinterpret_cast<sockaddr*>(&v4), sizeof(v4));
    }
    sockaddr_in6 first{};
    bool hasSecond = false;
    sockaddr_in6 second{};
    if (!MakeV6(host, port, &first)) {
        if (!MakeMapped(host, port, &first)) {
            errno = EINVAL;
            return false;
        }
        hasSecond = kivonet_nat64allowed(host) && MakeNat64(host, port, &second);
    }
    if (ConnectStarted(fd, reinterpret_cast<sockaddr*>(&first), sizeof(first))) {
        return true;
    }
    return hasSecond && ConnectStarted(fd, reinterpret_cast<sockaddr*>(&second), sizeof(second));
}

bool kivosocket_bind(long long handle, const char* ip, int port) {
    if (handle == -1 || ip == nullptr) {
        errno = EINVAL;
        return false;
    }
    sockaddr_in6 v6{};
    if (MakeV6(ip, port, &v6)) {
        return bind(Fd(handle), reinterpret_cast<sockaddr*>(&v6), sizeof(v6)) == 0;
    }
    // A dual-stack socket cannot take an IPv4 address: bind its mapped form.
    if (SocketDomain(handle) == AF_INET6) {
        return MakeMapped(ip, port, &v6) &&
               bind(Fd(handle), reinterpret_cast<sockaddr*>(&v6), sizeof(v6)) == 0;
    }
    sockaddr_in v4{};
    return MakeV4(ip, port, &v4) &&
           bind(Fd(handle), reinterpret_cast<sockaddr*>(&v4), sizeof(v4)) == 0;
}

bool kivosocket_listen(long long handle, int backlog) {
    return handle != -1 && listen(Fd(handle), backlog) == 0;
}

long long kivosocket_accept(long long handle) {
    if (handle == -1) {
        return -1;
    }
    return accept(Fd(handle), nullptr, nullptr);
}

int kivosocket_send(long long handle, const void* data, unsigned len) {
    if (handle == -1 || data == nullptr || len == 0) {
        return 0;
    }
    const ssize_t sent = send(Fd(handle), data, len, MSG_NOSIGNAL);
    if (sent < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            return 0;
        }
        return -1;
    }
    return static_cast<int>(sent);
}

int kivosocket_recv(long long handle, void* buffer, unsigned size) {
    if (handle == -1 || buffer == nullptr || size == 0) {
        return 0;
    }
    return static_cast<int>(recv(Fd(handle), buffer, size, 0));
}
