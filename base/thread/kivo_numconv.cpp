#include "base/thread/kivo_numconv.h"

#include <time.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "base/thread/kivo_thread.h"

namespace {

// Relaxed loads and stores: racing callers may repeat a value but never tear it.
std::atomic<uint32_t> g_rand_state{0};
std::atomic<bool> g_rand_seeded{false};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the text into `magnitude` (wrapping in U) and reports whether it ended cleanly
// and stayed within `limit`. `negative` tells whether a '-' was read.
template <typename U>
bool ParseMagnitude(const char* text, bool allow_minus, U limit, U* magnitude, bool* negative) {
    *magnitude = 0;
    *negative = false;
    if (!text || !*text)
        return false;
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (*p == '+') {
        ++p;
    } else if (*p == '-' && allow_minus) {
        *negative = true;
        ++p;
    }
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    bool overflow = false;
    for (;; ++p) {
        const int digit = base == 16 ? HexDigit(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
        if (digit < 0)
            break;
        U next;
        if (__builtin_mul_overflow(*magnitude, static_cast<U>(base), &next) ||
            __builtin_add_overflow(next, static_cast<U>(digit), &next)) {
            overflow = true;
        }
        *magnitude = static_cast<U>(*magnitude * base + static_cast<U>(digit));
        if (*magnitude > limit)
            overflow = true;
    }
    while (*p == ' ')
        ++p;
    return *p == '\0' && !overflow;
}

template <typename T>
int ParseNumber(const char* text, T* out) {
    using U = typename std::make_unsigned<T>::type;
    if (!out)
        return 0;
    *out = 0;
    U magnitude;
    bool negative;
    const bool ok =
        ParseMagnitude<U>(text, std::is_signed<T>::value,
                          static_cast<U>(std::numeric_limits<T>::max()), &magnitude, &negative);
    if (negative)
        magnitude = static_cast<U>(U(0) - magnitude);
    *out = static_cast<T>(magnitude);
    return ok ? 1 : 0;
}

int PrintUnsigned(uint64_t value, char** out, int* out_length) {
    if (!out || !out_length)
        return 0;
    char* text = static_cast<char*>(calloc(21, 1));
    if (!text)
        return 0;
    *out_length = snprintf(text, 21, "%" PRIu64, value);
    *out = text;
    return 1;
}

}  // namespace

extern "C" {

int kivo_rand() {
    if (!g_rand_seeded.exchange(true)) {
        const uint32_t seed =
            static_cast<uint32_t>(kivothread_selfid()) * 100u + static_cast<uint32_t>(clock());
        g_rand_state.store(seed, std::memory_order_relaxed);
    }
    const uint32_t state = g_rand_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    g_rand_state.store(state, std::memory_order_relaxed);
    return static_cast<int>((state >> 16) & 0x7FFF);
}

unsigned char* kivo_rand16() {
    uint32_t* block = static_cast<uint32_t*>(malloc(16));
    if (!block)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<uint32_t>(kivo_rand());
    return reinterpret_cast<unsigned char*>(block);
}

int kivo_isalldigit(const char* text) {
    if (!text)
        return 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
    }
    return 1;
}

int kivo_int642str(int64_t value, char** out, int* out_length) {
    return PrintUnsigned(static_cast<uint64_t>(value), out, out_length);
}

int kivo_uint642str(uint64_t value, char** out, int* out_length) {
    return PrintUnsigned(value, out, out_length);
}

int kivo_str2int(const char* text, int* out) {
    return ParseNumber<int>(text, out);
}

int kivo_str2uint32(const char* text, uint32_t* out) {
    return ParseNumber<uint32_t>(text, out);
}

int kivo_str2int64(const char* text, int64_t* out) {
    return ParseNumber<int64_t>(text, out);
}

int kivo_str2uint64(const char* text, uint64_t* out) {
    return ParseNumber<uint64_t>(text, out);
}

int kivo_strlen(const uint16_t* text) {
    if (!text)
        return 0;
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

}  // extern "C"
