// The ICMP / ICMPv6 echo request as the ICMP socket sends it: type (8 for
// family 2, 128 for family 30), code 0, RFC 1071 checksum, identifier and
// sequence (big-endian), then payloadLen bytes of 'x'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/base_export.h"

// The Internet checksum, an odd length padded with one zero byte.
KIVO_BASE_API uint16_t KivoInternetChecksum(const unsigned char* data, size_t len);

// False for a family other than 2 or 30 or a negative payload length.
KIVO_BASE_API bool KivoBuildIcmpEcho(int family,
                                     uint16_t identifier,
                                     uint16_t sequence,
                                     int payloadLen,
                                     std::vector<unsigned char>* packet);
