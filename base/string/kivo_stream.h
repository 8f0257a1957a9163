// kivo::stream: the base library's binary byte buffer.
//
// Same storage rules as kivo::strutf8 (a zero byte always follows the data,
// data() may be null when empty). Bits are numbered from the most significant
// bit of byte 0. Copies are deep. Not thread-safe.
#pragma once

#include <cstdint>

#include "base/base_export.h"
#include "base/string/kivo_buffer.h"

namespace kivo {

class strutf8;
class strutf16;

class KIVO_BASE_API stream : public buffer_storage<unsigned char, false> {
  public:
    stream();
    // Exactly len bytes (0 = empty).
    stream(const unsigned char* data, unsigned len);
    // len 0 = up to the terminating zero.
    stream(const char* text, unsigned len = 0);
    // The units' bytes, 2 per unit; count 0 = up to the first zero unit.
    stream(const unsigned short* units, unsigned count);
    stream(const stream& other);
    stream(stream&& other) noexcept;
    virtual ~stream();

    stream& operator=(const char* text);
    stream& operator=(const strutf8& text);
    stream& operator=(const strutf16& text);
    stream& operator=(const stream& other);
    stream& operator=(stream&& other) noexcept;

    unsigned char* data() { return m_buffer; }
    const unsigned char* data() const { return m_buffer; }
    unsigned size() const { return m_length; }
    bool empty() const { return m_length == 0; }

    // Null or len 0 clears and releases the buffer.
    stream& assign(const unsigned char* data, unsigned len);
    stream& append(const unsigned char* data, unsigned len);
    // Replaces n bytes at pos by len bytes (len 0 deletes); out-of-range
    // positions or null data change nothing.
    stream& replace(unsigned pos, unsigned n, const unsigned char* data, unsigned len);
    // New bytes have no defined value. Returns the new length.
    unsigned resize(unsigned n);
    unsigned grow(unsigned n);
    unsigned shrink(unsigned n);

    // Hands the block (to be released with free) to the caller and leaves
    // the stream empty.
    unsigned char* detach();
    // Takes a malloc block of at least len + 1 bytes; length and capacity
    // become len.
    void attach(unsigned char* block, unsigned len);

    // Bit i of the data; 0 beyond the end.
    int bits(unsigned i) const;
    // Sets or clears bit i, first extending the data with zero bytes.
    void bitset(unsigned i, bool on);
    // ORs other into the data, first extending it with zero bytes.
    void bitsmerge(const stream& other);
    // ANDs other into the common prefix.
    void bitsand(const stream& other);

    bool operator==(const stream& other) const;
    bool operator!=(const stream& other) const { return !(*this == other); }
};

}  // namespace kivo
