// Address and name functions: interface queries, address text conversion,
// name resolution with de-duplication, byte order.
//
// Addresses in int form are IPv4 in network byte order. Families: 2 = IPv4,
// 30 = IPv6. All functions are reentrant except kivonet_iptostr (shared
// static buffer) and the WAN address value (plain store and load). The
// lookups block for their duration.
#pragma once

#include <cstdint>

#include "base/base_export.h"
#include "base/string/kivo_strutf8.h"

struct addrinfo;
struct hostent;

struct kivonet_addr {
    kivo::strutf8 ip;  // as inet_ntop writes it
    int family = 0;    // 2 or 30
};

constexpr int KIVONET_MAX_ADDRS = 10;

struct kivonet_addrlist {
    int count = 0;
    kivonet_addr addrs[KIVONET_MAX_ADDRS];
};

KIVO_BASE_API void kivonet_init();
KIVO_BASE_API void kivonet_setwanip(int ip);
KIVO_BASE_API int kivonet_getwanip();
// The machine's IPv4 address, 0 when none.
KIVO_BASE_API int kivonet_getlocalip();
// First IPv4 interface other than 127.0.0.1 and 169.254/16: fills ip and mask
// and returns ip AND mask; outputs untouched when none qualifies.
KIVO_BASE_API int kivonet_getbroadcast(int* ip, int* mask);
KIVO_BASE_API bool kivonet_ipinnet(int ip, int mask, int net);
// inet_addr(); -1 for null or an invalid text.
KIVO_BASE_API int kivonet_strtoip(const char* text);
KIVO_BASE_API const char* kivonet_iptostr(int ip);
// A new 4- or 16-byte block (caller frees with free) or null.
KIVO_BASE_API void* kivonet_strtoip_v4(const char* text);
KIVO_BASE_API void* kivonet_strtoip_v6(const char* text);

// *lookedUp := 1 whenever a lookup was attempted.
KIVO_BASE_API int kivonet_gethostbyname(const char* name, char* lookedUp);
// list[0] = count, list[1..10] = addresses; list holds 11 values.
KIVO_BASE_API bool kivonet_gethostbyname_ex(const char* name, unsigned* list, char* lookedUp);
// Literals are returned without lookup (*lookedUp untouched); otherwise the
// resolver's distinct IPv6/IPv4 addresses in its order, at most 10. On failure
// `error` holds the reason ("domain is empty" or the resolver's text).
KIVO_BASE_API bool kivonet_getaddrinfo(const char* host,
                                       kivonet_addrlist* out,
                                       char* lookedUp,
                                       kivo::strutf8* error);

KIVO_BASE_API uint16_t kivonet_hton16(uint16_t v);
KIVO_BASE_API uint16_t kivonet_ntoh16(uint16_t v);
KIVO_BASE_API uint32_t kivonet_hton32(uint32_t v);
KIVO_BASE_API uint32_t kivonet_ntoh32(uint32_t v);
KIVO_BASE_API uint64_t kivonet_hton64(uint64_t v);
KIVO_BASE_API uint64_t kivonet_ntoh64(uint64_t v);
KIVO_BASE_API int kivonet_getlasterror();

// The collection steps of the two lookups, over a resolver result.
void kivonet_collect_addrinfo(const addrinfo* results, kivonet_addrlist* out);
void kivonet_collect_hostent(const hostent* entry, unsigned* list);
