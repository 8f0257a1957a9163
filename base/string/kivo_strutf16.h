// kivo::strutf16: the base library's 16-bit text value (native little-endian
// UTF-16 units).
//
// Same storage rules as kivo::strutf8: the unit at index length() is always
// zero and an empty string usually has no buffer (data() may be null). Copies
// are deep. Conversions from UTF-8 that meet an invalid sequence leave the
// string empty. Not thread-safe.
#pragma once

#include <cstdint>

#include "base/base_export.h"
#include "base/string/kivo_buffer.h"

namespace kivo {

class strutf8;

class KIVO_BASE_API strutf16 : public buffer_storage<unsigned short, false> {
  public:
    // UTF-8 text converted; a length of 0 means up to the terminating zero.
    strutf16(const char* text = nullptr, unsigned len = 0);
    // A count of 0 means up to the first zero unit.
    strutf16(const unsigned short* units, unsigned count = 0);
    strutf16(const strutf8& text);
    strutf16(const strutf16& other);
    strutf16(strutf16&& other) noexcept;
    virtual ~strutf16();

    strutf16& operator=(const char* text);
    strutf16& operator=(const unsigned short* units);
    strutf16& operator=(const strutf8& text);
    strutf16& operator=(const strutf16& other);
    strutf16& operator=(strutf16&& other) noexcept;

    unsigned short* data() { return m_buffer; }
    const unsigned short* data() const { return m_buffer; }
    unsigned size() const { return m_length; }
    bool empty() const { return m_length == 0; }

    strutf16& assign(const unsigned short* units, unsigned count);
    strutf16& append(const unsigned short* units, unsigned count = 0);
    unsigned resize(unsigned n);
    unsigned grow(unsigned n);
    unsigned shrink(unsigned n);

    // Only units that are ASCII letters change.
    strutf16& tolower();
    strutf16& toupper();
    // Only the space unit (0x20) counts as white space.
    strutf16& trim(bool right = true, bool left = true);

    // Plain forward search; -1 when absent.
    int find(const unsigned short* pattern, unsigned start = 0) const;

    bool operator==(const strutf16& other) const;
    bool operator!=(const strutf16& other) const { return !(*this == other); }
};

}  // namespace kivo
