#include "base/socket/kivo_net.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cerrno>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/log/kivo_log.h"

namespace {

std::atomic<int> g_wanIp{0};

// A dotted IPv4 text other than 0 and 255.255.255.255, parsed; else 0.
unsigned ParseDottedIpv4(const char* name) {
    in_addr addr{};
    if (inet_pton(AF_INET, name, &addr) != 1) {
        return 0;
    }
    if (addr.s_addr == 0 || addr.s_addr == INADDR_NONE) {
        return 0;
    }
    return addr.s_addr;
}

// gethostbyname_r with a growing buffer; false when the lookup fails.
bool LookUpIpv4(const char* name, hostent* entry, std::vector<char>* buffer) {
    buffer->resize(2048);
    for (;;) {
        hostent* result = nullptr;
        int herr = 0;
        const int rc = gethostbyname_r(name, entry, buffer->data(), buffer->size(), &result, &herr);
        if (rc == ERANGE && buffer->size() < (1u << 20)) {
            buffer->resize(buffer->size() * 2);
            continue;
        }
        return rc == 0 && result != nullptr;
    }
}

}  // namespace

void kivonet_init() {}

void kivonet_setwanip(int ip) {
    g_wanIp.store(ip, std::memory_order_relaxed);
}

int kivonet_getwanip() {
    return g_wanIp.load(std::memory_order_relaxed);
}

bool kivonet_ipinnet(int ip, int mask, int net) {
    return (ip & mask) == net;
}

int kivonet_strtoip(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    return static_cast<int>(inet_addr(text));
}

const char* kivonet_iptostr(int ip) {
    in_addr addr{};
    addr.s_addr = static_cast<in_addr_t>(ip);
    return inet_ntoa(addr);
}

void* kivonet_strtoip_v4(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    in_addr addr{};
    if (inet_pton(AF_INET, text, &addr) != 1) {
        return nullptr;
    }
    void* block = std::malloc(sizeof(addr));
    if (block != nullptr) {
        std::memcpy(block, &addr, sizeof(addr));
    }
    return block;
}

void* kivonet_strtoip_v6(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    in6_addr addr{};
    if (inet_pton(AF_INET6, text, &addr) != 1) {
        return nullptr;
    }
    void* block = std::malloc(sizeof(addr));
    if (block != nullptr) {
        std::memcpy(block, &addr, sizeof(addr));
    }
    return block;
}

int kivonet_gethostbyname(const char* name, char* lookedUp) {
    if (lookedUp != nullptr) {
        *lookedUp = 1;
    }
    if (name == nullptr) {
        return 0;
    }
    const unsigned literal = ParseDottedIpv4(name);
    if (literal != 0) {
        return static_cast<int>(literal);
    }
    syslog(kivolog_notice, "kivonet", __LINE__, "kivonet_gethostbyname: Begin gethostbyname %s",
           name);
    hostent entry{};
    std::vector<char> buffer;
    const bool found = LookUpIpv4(name, &entry, &buffer);
    syslog(kivolog_notice, "kivonet", __LINE__, "kivonet_gethostbyname: End gethostbyname %s",
           name);
    if (!found || entry.h_addr_list == nullptr || entry.h_addr_list[0] == nullptr) {
        return 0;
    }
    unsigned first = 0;
    std::memcpy(&first, entry.h_addr_list[0], sizeof(first));
    in_addr shown{};
    shown.s_addr = first;
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &shown, text, sizeof(text));
    syslog(kivolog_debug, "kivonet", __LINE__, "kivonet_gethostbyname  %s", text);
    return static_cast<int>(first);
}

void kivonet_collect_hostent(const hostent* entry, unsigned* list) {
    list[0] = 0;
    if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_length != 4) {
        return;
    }
    unsigned count = 0;
    for (char** a = entry->h_addr_list; *a != nullptr && count < KIVONET_MAX_ADDRS; ++a) {
        std::memcpy(&list[1 + count], *a, sizeof(unsigned));
        ++count;
    }
    list[0] = count;
}

bool kivonet_gethostbyname_ex(const char* name, unsigned* list, char* lookedUp) {
    if (list == nullptr) {
        return false;
    }
    list[0] = 0;
    if (name == nullptr) {
        if (lookedUp != nullptr) {
            *lookedUp = 1;
        }
        return false;
    }
    const unsigned literal = ParseDottedIpv4(name);
    if (literal != 0) {
        list[0] = 1;
        list[1] = literal;
        return true;
    }
    if (lookedUp != nullptr) {
        *lookedUp = 1;
    }
    hostent entry{};
    std::vector<char> buffer;
    if (!LookUpIpv4(name, &entry, &buffer)) {
        return false;
    }
    kivonet_collect_hostent(&entry, list);
    return true;
}

void kivonet_collect_addrinfo(const addrinfo* results, kivonet_addrlist* out) {
    std::set<std::string> seen;
    int count = 0;
    for (const addrinfo* r = results; r != nullptr && count < KIVONET_MAX_ADDRS; r = r->ai_next) {
        char text[INET6_ADDRSTRLEN] = {0};
        int family = 0;
        if (r->ai_family == AF_INET6 && r->ai_addr != nullptr) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(r->ai_addr);
            inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
            family = 30;
        } else if (r->ai_family == AF_INET && r->ai_addr != nullptr) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(r->ai_addr);
            inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
            family = 2;
        } else {
            continue;
        }
        if (text[0] == '\0' || !seen.insert(text).second) {
            continue;
        }
        out->addrs[count].ip = text;
        out->addrs[count].family = family;
        ++count;
    }
    out->count = count;
}

bool kivonet_getaddrinfo(const char* host,
                         kivonet_addrlist* out,
                         char* lookedUp,
                         kivo::strutf8* error) {
    if (out == nullptr) {
        return false;
    }
    out->count = 0;
    if (host != nullptr) {
        in6_addr probe{};
        int family = 0;
        if (inet_pton(AF_INET, host, &probe) == 1) {
            family = 2;
        } else if (inet_pton(AF_INET6, host, &probe) == 1) {
            family = 30;
        }
        if (family != 0) {
            out->count = 1;
            out->addrs[0].ip = host;
            out->addrs[0].family = family;
            return true;
        }
    }
    if (lookedUp != nullptr) {
        *lookedUp = 1;
    }
    if (host == nullptr) {
        if (error != nullptr) {
            *error = "domain is empty";
        }
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* results = nullptr;
    const int rc = getaddrinfo(host, nullptr, &hints, &results);
    if (rc != 0) {
        if (error != nullptr) {
            *error = gai_strerror(rc);
        }
        return false;
    }
    kivonet_collect_addrinfo(results, out);
    freeaddrinfo(results);
    return true;
}

uint16_t kivonet_hton16(uint16_t v) {
    return htons(v);
}

uint16_t kivonet_ntoh16(uint16_t v) {
    return ntohs(v);
}

uint32_t kivonet_hton32(uint32_t v) {
    return htonl(v);
}

uint32_t kivonet_ntoh32(uint32_t v) {
    return ntohl(v);
}

uint64_t kivonet_hton64(uint64_t v) {
    return __builtin_bswap64(v);
}

uint64_t kivonet_ntoh64(uint64_t v) {
    return __builtin_bswap64(v);
}

int kivonet_getlasterror() {
    return errno;
}
