/*
 * Builds, edits and searches 16-bit text on the storage inherited from buffer_storage, where
 * m_buffer, m_length and the zero unit after the text have to stay in step. Text from 8-bit
 * sources is converted by kivoutf82utf16 straight into the string, while 16-bit sources are copied
 * as elements. For a plain pointer source a count of 0 means it is measured up to its terminating
 * zero.
 */
#include "base/string/kivo_strutf16.h"

#include <cstring>

#include "base/string/kivo_charset.h"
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

strutf16::strutf16(const char* text, unsigned len) {
    if (text)
        kivoutf82utf16(text, len ? len : static_cast<unsigned>(std::strlen(text)), *this);
}

strutf16::strutf16(const unsigned short* units, unsigned count) {
    if (units)
        assign_elements(units, count ? count : count_units(units));
}

strutf16::strutf16(const strutf8& text) {
    kivoutf82utf16(text.data(), text.length(), *this);
}

strutf16::strutf16(const strutf16& other) {
    assign_elements(other.m_buffer, other.m_length);
}

strutf16::strutf16(strutf16&& other) noexcept {
    swap_storage(other);
}

strutf16::~strutf16() = default;

strutf16& strutf16::operator=(const char* text) {
    // The conversion fills a temporary whose storage is then swapped in, so the old text is
    // released with the temporary. A null text leaves the string empty.
    strutf16 converted(text);
    swap_storage(converted);
    return *this;
}

strutf16& strutf16::operator=(const unsigned short* units) {
    return assign(units, 0);
}

strutf16& strutf16::operator=(const strutf8& text) {
    strutf16 converted(text);
    swap_storage(converted);
    return *this;
}

strutf16& strutf16::operator=(const strutf16& other) {
    if (this != &other)
        assign_elements(other.m_buffer, other.m_length);
    return *this;
}

strutf16& strutf16::operator=(strutf16&& other) noexcept {
    // The swap leaves other with this string's former text, not with an empty one.
    if (this != &other)
        swap_storage(other);
    return *this;
}

strutf16& strutf16::assign(const unsigned short* units, unsigned count) {
    if (!units)
        set_length(0);
    else
        assign_elements(units, count ? count : count_units(units));
    return *this;
}

strutf16& strutf16::append(const unsigned short* units, unsigned count) {
    if (units)
        append_elements(units, count ? count : count_units(units));
    return *this;
}

unsigned strutf16::resize(unsigned n) {
    set_length(n);
    return m_length;
}

unsigned strutf16::grow(unsigned n) {
    return grow_to(n);
}

unsigned strutf16::shrink(unsigned n) {
    return shrink_to(n);
}

strutf16& strutf16::tolower() {
    // The loop ends at the first zero unit, not at length(), so units behind an embedded zero keep
    // their case.
    for (unsigned short* p = m_buffer; p && *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<unsigned short>(*p + ('a' - 'A'));
    }
    return *this;
}

strutf16& strutf16::toupper() {
    for (unsigned short* p = m_buffer; p && *p; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<unsigned short>(*p - ('a' - 'A'));
    }
    return *this;
}

strutf16& strutf16::trim(bool right, bool left) {
    if (!m_buffer || m_length == 0)
        return *this;
    uint32_t end = m_length;
    if (right) {
        while (end > 0 && m_buffer[end - 1] == 0x20)
            --end;
    }
    uint32_t begin = 0;
    if (left) {
        while (begin < end && m_buffer[begin] == 0x20)
            ++begin;
    }
    if (begin == end) {
        set_length(0);
        return *this;
    }
    if (begin > 0)
        std::memmove(m_buffer, m_buffer + begin, (end - begin) * sizeof(unsigned short));
    // The length is set by hand here, so the zero unit must be written again at the new end. For
    // two spaces, an 'a' and a space, end is 3 and begin is 2: one unit moves to the front and the
    // length becomes 1.
    m_length = end - begin;
    m_buffer[m_length] = 0;
    return *this;
}

int strutf16::find(const unsigned short* pattern, unsigned start) const {
    if (!pattern || !*pattern)
        return -1;
    const uint64_t plen = count_units(pattern);
    // plen is 64-bit, so a large start cannot wrap the sum. Searching "ab" from 1 in "abab" passes
    // with 3 <= 4, rejects position 1 and returns 2.
    if (start + plen > m_length)
        return -1;
    for (uint64_t pos = start; pos + plen <= m_length; ++pos) {
        if (m_buffer[pos] != pattern[0])
            continue;
        if (std::memcmp(m_buffer + pos + 1, pattern + 1, (plen - 1) * sizeof(unsigned short)) == 0)
            return static_cast<int>(pos);
    }
    return -1;
}

bool strutf16::operator==(const strutf16& other) const {
    // Two empty strings are equal before memcmp is reached, as their buffers may be null.
    return m_length == other.m_length &&
           (m_length == 0 ||
            std::memcmp(m_buffer, other.m_buffer, m_length * sizeof(unsigned short)) == 0);
}

}  // namespace kivo
