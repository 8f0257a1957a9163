// The NAT64 form (64:ff9b::/96 + IPv4) through which a dual-stack socket may
// reach an IPv4 host on an IPv6-only network.
//
// RFC 6052 forbids the well-known prefix for non-global IPv4 addresses, so the
// form is offered only for global unicast addresses. A process-wide setting
// (on by default) turns it off entirely; tests turn it off so that nothing
// ever leaves loopback. The setting is an atomic and may be changed from any
// thread.
#pragma once

#include <cstdint>

#include "base/base_export.h"

KIVO_BASE_API void kivonet_setnat64enabled(bool enabled);
KIVO_BASE_API bool kivonet_isnat64enabled();

// True for a global unicast IPv4 address (network byte order): not 0/8,
// 10/8, 100.64/10, 127/8, 169.254/16, 172.16/12, 192.168/16, 224/4 or 240/4.
KIVO_BASE_API bool kivonet_isglobalipv4(uint32_t addressNetworkOrder);

// True when the NAT64 form may be used for this IPv4 text: the setting is on
// and the text is a global IPv4 address.
KIVO_BASE_API bool kivonet_nat64allowed(const char* ipv4Text);
