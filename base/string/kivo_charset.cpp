#include "base/string/kivo_charset.h"

#include <iconv.h>

#include <cstdlib>
#include <cstring>

namespace {

// Converts the whole input into a fresh malloc block of out_bytes bytes plus
// two zero bytes. Returns the bytes produced, or 0 with no block on any error.
size_t convert(const char* from,
               const char* to,
               const void* input,
               size_t in_bytes,
               size_t out_bytes,
               char** block) {
    if (!input || in_bytes == 0)
        return 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    char* out = static_cast<char*>(std::malloc(out_bytes + 2));
    if (!out) {
        iconv_close(cd);
        return 0;
    }
    char* in_cursor = const_cast<char*>(static_cast<const char*>(input));
    size_t in_left = in_bytes;
    char* out_cursor = out;
    size_t out_left = out_bytes;
    bool ok = true;
    while (in_left > 0) {
        if (iconv(cd, &in_cursor, &in_left, &out_cursor, &out_left) == static_cast<size_t>(-1)) {
            ok = false;
            break;
        }
    }
    if (ok && iconv(cd, nullptr, nullptr, &out_cursor, &out_left) == static_cast<size_t>(-1))
        ok = false;
    iconv_close(cd);
    const size_t produced = static_cast<size_t>(out_cursor - out);
    if (!ok || produced == 0) {
        std::free(out);
        return 0;
    }
    out[produced] = 0;
    out[produced + 1] = 0;
    *block = out;
    return produced;
}

size_t to_utf16(const char* from, const char* text, unsigned bytes, unsigned short** out) {
    char* block = nullptr;
    const size_t produced =
        convert(from, "UTF-16LE", text, bytes, 2 * static_cast<size_t>(bytes) + 2, &block);
    if (produced == 0)
        return 0;
    *out = reinterpret_cast<unsigned short*>(block);
    return produced / 2;
}

size_t from_utf16(const char* to,
                  const unsigned short* units,
                  unsigned count,
                  size_t out_bytes,
                  char** out) {
    return convert("UTF-16LE", to, units, 2 * static_cast<size_t>(count), out_bytes, out);
}

int assign_utf16(size_t units, unsigned short* block, kivo::strutf16& out) {
    if (units == 0)
        return 0;
    out.assign(block, static_cast<unsigned>(units));
    std::free(block);
    return 1;
}

int assign_8bit(size_t bytes, char* block, kivo::strutf8& out) {
    if (bytes == 0)
        return 0;
    out.assign(block, static_cast<unsigned>(bytes));
    std::free(block);
    return 1;
}

}  // namespace

int kivogbk2utf16(const char* text, unsigned bytes, unsigned short** out) {
    if (!out)
        return 0;
    return static_cast<int>(to_utf16("GBK", text, bytes, out));
}

int kivoutf82utf16(const char* text, unsigned bytes, unsigned short** out) {
    if (!out)
        return 0;
    return static_cast<int>(to_utf16("UTF-8", text, bytes, out));
}

int kivoutf162utf8(const unsigned short* units, unsigned count, char** out) {
    if (!out)
        return 0;
    return static_cast<int>(
        from_utf16("UTF-8", units, count, 3 * static_cast<size_t>(count) + 1, out));
}

int kivoutf162gbk(const unsigned short* units, unsigned count, char** out) {
    if (!out)
        return 0;
    return static_cast<int>(
        from_utf16("GBK", units, count, 2 * static_cast<size_t>(count) + 1, out));
}

int kivogbk2utf16(const char* text, unsigned bytes, kivo::strutf16& out) {
    unsigned short* block = nullptr;
    const size_t units = to_utf16("GBK", text, bytes, &block);
    return assign_utf16(units, block, out);
}

int kivoutf82utf16(const char* text, unsigned bytes, kivo::strutf16& out) {
    unsigned short* block = nullptr;
    const size_t units = to_utf16("UTF-8", text, bytes, &block);
    return assign_utf16(units, block, out);
}

int kivoutf162utf8(const unsigned short* units, unsigned count, kivo::strutf8& out) {
    char* block = nullptr;
    const size_t bytes =
        from_utf16("UTF-8", units, count, 3 * static_cast<size_t>(count) + 1, &block);
    return assign_8bit(bytes, block, out);
}

int kivoutf162gbk(const unsigned short* units, unsigned count, kivo::strutf8& out) {
    char* block = nullptr;
    const size_t bytes =
        from_utf16("GBK", units, count, 2 * static_cast<size_t>(count) + 1, &block);
    return assign_8bit(bytes, block, out);
}
