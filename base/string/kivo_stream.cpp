#include "base/string/kivo_stream.h"

#include <cstdlib>
#include <cstring>

#include "base/string/kivo_strutf16.h"
#include "base/string/kivo_strutf8.h"

namespace kivo {

namespace {

unsigned count_units(const unsigned short* units) {
    unsigned n = 0;
    while (units[n])
        ++n;
    return n;
}

}  // namespace

stream::stream() = default;

stream::stream(const unsigned char* data, unsigned len) {
    assign_elements(data, len);
}

stream::stream(const char* text, unsigned len) {
    if (text) {
        assign_elements(reinterpret_cast<const unsigned char*>(text),
                        len ? len : static_cast<unsigned>(std::strlen(text)));
    }
}

stream::stream(const unsigned short* units, unsigned count) {
    if (!units)
        return;
    const uint64_t bytes = 2 * static_cast<uint64_t>(count ? count : count_units(units));
    if (bytes >= buffer_max_request<unsigned char>())
        buffer_abort("grow", bytes + 1);
    assign_elements(reinterpret_cast<const unsigned char*>(units), static_cast<uint32_t>(bytes));
}

stream::stream(const stream& other) {
    assign_elements(other.m_buffer, other.m_length);
}

stream::stream(stream&& other) noexcept {
    swap_storage(other);
}

stream::~stream() = default;

stream& stream::operator=(const char* text) {
    if (!text)
        set_length(0);
    else
        assign_elements(reinterpret_cast<const unsigned char*>(text),
                        static_cast<unsigned>(std::strlen(text)));
    return *this;
}

stream& stream::operator=(const strutf8& text) {
    assign_elements(reinterpret_cast<const unsigned char*>(text.data()), text.length());
    return *this;
}

stream& stream::operator=(const strutf16& text) {
    const uint64_t bytes = 2 * static_cast<uint64_t>(text.length());
    if (bytes >= buffer_max_request<unsigned char>())
        buffer_abort("grow", bytes + 1);
    assign_elements(reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<uint32_t>(bytes));
    return *this;
}

stream& stream::operator=(const stream& other) {
    if (this != &other)
        assign_elements(other.m_buffer, other.m_length);
    return *this;
}

stream& stream::operator=(stream&& other) noexcept {
    if (this != &other)
        swap_storage(other);
    return *this;
}

stream& stream::assign(const unsigned char* data, unsigned len) {
    assign_elements(data, len);
    return *this;
}

stream& stream::append(const unsigned char* data, unsigned len) {
    append_elements(data, len);
    return *this;
}

stream& stream::replace(unsigned pos, unsigned n, const unsigned char* data, unsigned len) {
    if (!data || pos > m_length || static_cast<uint64_t>(pos) + n > m_length)
        return *this;
    const uint32_t tail = m_length - pos - n;
    if (len == 0) {
        if (!m_buffer)
            return *this;
        std::memmove(m_buffer + pos, m_buffer + pos + n, tail);
        m_length -= n;
        m_buffer[m_length] = 0;
        return *this;
    }
    const uint64_t new_length = static_cast<uint64_t>(m_length) - n + len;
    if (new_length >= buffer_max_request<unsigned char>())
        buffer_abort("grow", new_length + 1);
    // Replacement bytes taken from our own data would move with the buffer.
    unsigned char* own_copy = nullptr;
    if (m_buffer && data >= m_buffer && data <= m_buffer + m_capacity) {
        own_copy = static_cast<unsigned char*>(std::malloc(len));
        if (!own_copy)
            buffer_abort("grow", len);
        std::memcpy(own_copy, data, len);
        data = own_copy;
    }
    if (!(n >= len || new_length < m_capacity))
        set_length(static_cast<uint32_t>(new_length));
    std::memmove(m_buffer + pos + len, m_buffer + pos + n, tail);
    std::memcpy(m_buffer + pos, data, len);
    m_length = static_cast<uint32_t>(new_length);
    m_buffer[m_length] = 0;
    std::free(own_copy);
    return *this;
}

unsigned stream::resize(unsigned n) {
    set_length(n);
    return m_length;
}

unsigned stream::grow(unsigned n) {
    return grow_to(n);
}

unsigned stream::shrink(unsigned n) {
    return shrink_to(n);
}

unsigned char* stream::detach() {
    unsigned char* block = m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
    m_length = 0;
    return block;
}

void stream::attach(unsigned char* block, unsigned len) {
    release();
    if (!block)
        return;
    m_buffer = block;
    m_capacity = len;
    m_length = len;
    m_buffer[len] = 0;
}

int stream::bits(unsigned i) const {
    if (static_cast<uint64_t>(i) >= 8 * static_cast<uint64_t>(m_length))
        return 0;
    return (m_buffer[i / 8] >> (7 - i % 8)) & 1;
}

void stream::bitset(unsigned i, bool on) {
    if (static_cast<uint64_t>(i) >= 8 * static_cast<uint64_t>(m_length)) {
        const uint32_t old_length = m_length;
        set_length(i / 8 + 1);
        std::memset(m_buffer + old_length, 0, m_length - old_length);
    }
    const unsigned char mask = static_cast<unsigned char>(0x80u >> (i % 8));
    if (on)
        m_buffer[i / 8] |= mask;
    else
        m_buffer[i / 8] &= static_cast<unsigned char>(~mask);
}

void stream::bitsmerge(const stream& other) {
    const uint32_t count = other.m_length;
    if (m_length < count) {
        const uint32_t old_length = m_length;
        set_length(count);
        std::memset(m_buffer + old_length, 0, count - old_length);
    }
    for (uint32_t k = 0; k < count; ++k)
        m_buffer[k] |= other.m_buffer[k];
}

void stream::bitsand(const stream& other) {
    const uint32_t count = m_length < other.m_length ? m_length : other.m_length;
    for (uint32_t k = 0; k < count; ++k)
        m_buffer[k] &= other.m_buffer[k];
}

bool stream::operator==(const stream& other) const {
    return m_length == other.m_length &&
           (m_length == 0 || std::memcmp(m_buffer, other.m_buffer, m_length) == 0);
}

}  // namespace kivo
