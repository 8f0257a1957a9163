// kivo::strutf8: the base library's 8-bit text value (UTF-8 by convention).
//
// Holds arbitrary bytes with a length; the byte at index length() is always
// zero. An empty string usually has no buffer: buffer() may return null, while
// c_str() always returns a readable text. Copies are deep. Positions and
// lengths are unsigned 32-bit; searches return -1 for "not found". Oversized
// lengths and allocation failures abort the process. Not thread-safe.
#pragma once

#include <cstdint>

#include "base/base_export.h"
#include "base/string/kivo_buffer.h"

namespace kivo {

class strutf16;

class KIVO_BASE_API strutf8 : public buffer_storage<char, true> {
  public:
    // A length of 0 with a text means up to its terminating zero.
    strutf8(const char* text = nullptr, unsigned len = 0);
    // UTF-16 converted to UTF-8; an invalid sequence gives an empty string.
    strutf8(const unsigned short* units, unsigned count = 0);
    strutf8(const strutf8& other);
    strutf8(const strutf16& other);
    strutf8(strutf8&& other) noexcept;
    virtual ~strutf8();

    strutf8& operator=(const char* text);
    strutf8& operator=(const strutf8& other);
    strutf8& operator=(const strutf16& other);
    strutf8& operator=(strutf8&& other) noexcept;

    char* data() { return m_buffer; }
    const char* data() const { return m_buffer; }
    const char* c_str() const { return m_buffer ? m_buffer : ""; }
    unsigned size() const { return m_length; }
    bool empty() const { return m_length == 0; }

    strutf8& assign(const char* text, unsigned len);
    // New bytes have no defined value. Returns the new length.
    unsigned resize(unsigned n);
    // Returns the new capacity when it grew, else 0.
    unsigned reserve(unsigned n);
    unsigned grow(unsigned n);
    unsigned shrink(unsigned n);

    // printf-style; output of 524288 bytes or more leaves the string empty.
    // The arguments must not point into this string.
    strutf8& format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // ASCII letters only; bytes from 0x80 start a unit that is passed over.
    strutf8& tolower();
    strutf8& toupper();
    // Cuts space, tab, CR and LF at the end (right) and/or the start (left).
    strutf8& trim(bool right = true, bool left = true);

    strutf8& append(const char* text, unsigned len = 0);
    // Appends substr(pos, n) of other, up to its first zero byte; nothing when
    // pos + n exceeds other's length.
    strutf8& append(const strutf8& other, unsigned pos, unsigned n);
    strutf8& operator+=(const char* text);
    strutf8& operator+=(const strutf8& other);

    // n = 0 or 0xFFFFFFFF: from pos to the terminating zero. Otherwise the n
    // bytes at pos, or empty when they run past the end.
    strutf8 substr(unsigned pos, unsigned n = 0) const;
    // Replaces n bytes at pos by text (empty text deletes); out-of-range
    // positions or a null text change nothing.
    strutf8& replace(unsigned pos, unsigned n, const char* text);

    // Knuth-Morris-Pratt; ignoreCase folds ASCII letters only.
    int find(const char* pattern, int start = 0, bool ignoreCase = false) const;
    // Last match that ends at least endSkip bytes before the end.
    int reversefind(const char* pattern, int endSkip = 0, bool ignoreCase = false) const;
    // -1 when pos + n runs past the end; else strcmp of the n bytes at pos
    // (n = 0: to the end) against other.
    int compare(int pos, int n, const strutf8& other) const;

    strutf8 operator+(const char* text) const;
    strutf8 operator+(const strutf8& other) const;

    // Byte-wise equality and order, for use as keys.
    bool operator==(const strutf8& other) const;
    bool operator!=(const strutf8& other) const { return !(*this == other); }
    bool operator<(const strutf8& other) const;
};

}  // namespace kivo
