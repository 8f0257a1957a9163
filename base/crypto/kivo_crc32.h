// CRC-32 of ISO-HDLC / IEEE 802.3 (reflected polynomial 0xedb88320). A first
// call passes crc = 0; a message may be fed in pieces. A null pointer or a
// length of 0 or less returns crc unchanged. Reentrant.
#pragma once

#include "base/base_export.h"

KIVO_BASE_API unsigned int crc32(unsigned int crc, const unsigned char* data, int len);
