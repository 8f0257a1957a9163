// Local interface queries of the address functions.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "base/socket/kivo_net.h"

namespace {

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool SkippedInterfaceName(const char* name) {
    return StartsWith(name, "lo") || StartsWith(name, "vmnet") || StartsWith(name, "vnic") ||
           StartsWith(name, "usb");
}

// The interface list of an IPv4 datagram socket; a wired or wireless
// interface wins at once, else the last qualifying one.
int LocalIpFromInterfaceList() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd == -1) {
        return 0;
    }
    char buffer[1024];
    ifconf conf{};
    conf.ifc_len = sizeof(buffer);
    conf.ifc_buf = buffer;
    int answer = 0;
    if (ioctl(fd, SIOCGIFCONF, &conf) == 0) {
        const int records = conf.ifc_len / static_cast<int>(sizeof(ifreq));
        for (int i = 0; i < records; ++i) {
            ifreq record = conf.ifc_req[i];
            if (record.ifr_addr.sa_family != AF_INET) {
                continue;
            }
            const in_addr addr = reinterpret_cast<sockaddr_in*>(&record.ifr_addr)->sin_addr;
            ifreq flags{};
            std::memcpy(flags.ifr_name, record.ifr_name, IFNAMSIZ);
            if (ioctl(fd, SIOCGIFFLAGS, &flags) != 0) {
                continue;
            }
            if (!(flags.ifr_flags & IFF_UP) || (flags.ifr_flags & IFF_LOOPBACK) ||
                SkippedInterfaceName(record.ifr_name)) {
                continue;
            }
            if ((ntohl(addr.s_addr) >> 24) == 0) {
                continue;
            }
            answer = static_cast<int>(addr.s_addr);
            if (StartsWith(record.ifr_name, "en") || StartsWith(record.ifr_name, "wlan")) {
                break;
            }
        }
    }
    close(fd);
    return answer;
}

int LocalIpFromIfaddrs() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return 0;
    }
    int answer = 0;
    for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const in_addr addr = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr;
        char text[INET_ADDRSTRLEN] = {0};
        inet_ntop(AF_INET, &addr, text, sizeof(text));
        if (std::strcmp(text, "0.0.0.0") == 0 || std::strcmp(text, "127.0.0.1") == 0 ||
            StartsWith(text, "169")) {
            continue;
        }
        answer = static_cast<int>(addr.s_addr);
        break;
    }
    freeifaddrs(list);
    return answer;
}

}  // namespace

int kivonet_getlocalip() {
    const int answer = LocalIpFromInterfaceList();
    return answer != 0 ? answer : LocalIpFromIfaddrs();
}

int kivonet_getbroadcast(int* ip, int* mask) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return 0;
    }
    int result = 0;
    for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_netmask == nullptr ||
            i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const uint32_t addr = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
        const uint32_t netmask = reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr;
        if (ntohl(addr) == INADDR_LOOPBACK || (ntohl(addr) & 0xFFFF0000u) == 0xA9FE0000u) {
            continue;
        }
        if (ip != nullptr) {
            *ip = static_cast<int>(addr);
        }
        if (mask != nullptr) {
            *mask = static_cast<int>(netmask);
        }
        result = static_cast<int>(addr & netmask);
        break;
    }
    freeifaddrs(list);
    return result;
}
