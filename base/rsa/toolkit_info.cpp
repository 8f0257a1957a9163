/*
 * Fills in the toolkit's identification record and provides byte helpers that accept a zero
 * length.
 */
#include "base/rsa/toolkit_info.h"

#include <string.h>

namespace {

constexpr uint16_t kToolkitVersion = 0x0104;
constexpr uint32_t kAlgorithmMask = 0x000300FF;
constexpr char kMaker[] = "QUENMAR Toolkit";

}  // namespace

extern "C" {

void R_QuenmarInfo(R_ToolkitInfo* info) {
    info->version = kToolkitVersion;
    info->flags = 0;
    memset(info->maker, 0, sizeof(info->maker));
    // The terminator is left out of the copy; the zeroed field already supplies it.
    memcpy(info->maker, kMaker, sizeof(kMaker) - 1);
    info->algorithms = kAlgorithmMask;
}

void R_memset(void* buffer, int value, unsigned int len) {
    // With length 0 the pointer is never passed on, so it may be null.
    if (len != 0)
        memset(buffer, value, len);
}

void R_memcpy(void* destination, const void* source, unsigned int len) {
    if (len != 0)
        memcpy(destination, source, len);
}

int R_memcmp(const void* a, const void* b, unsigned int len) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (unsigned int i = 0; i < len; i++) {
        // Bytes compare as unsigned: 0x80 against 0x7f gives 1.
        if (x[i] != y[i])
            return (int)x[i] - (int)y[i];
    }
    return 0;
}

}  // extern "C"
