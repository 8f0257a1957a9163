/*
 * Implements editing, formatting, searching and comparing of 8-bit text on the storage inherited
 * from buffer_storage. Edits either go through the storage helpers or change m_buffer and m_length
 * directly, and the direct ones must write the terminating zero themselves. Pointer sources given
 * with a length of 0 are measured with strlen, so embedded zero bytes survive only where a length
 * is passed along. Both searches compare bytes through fold, and UTF-16 input enters through
 * kivoutf162utf8.
 */
#include "base/string/kivo_strutf8.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/string/kivo_charset.h"
#include "base/string/kivo_strutf16.h"

namespace kivo {

namespace {

// format() gives up once a buffer of twice this size was too small.
constexpr uint32_t kFormatLastDoubling = 0x40000;
constexpr uint32_t kFormatFirstSize = 1024;
// Failure tables of shorter patterns live on the stack.
constexpr size_t kStackPatternLimit = 51;

bool is_text_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

unsigned char fold(unsigned char c, bool ignore_case) {
    // Clearing bit 0x20 turns 'a' (0x61) into 'A' (0x41); the range test keeps other bytes, which
    // may have that bit set too, unchanged.
    return (ignore_case && c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c & ~0x20) : c;
}

unsigned count_units(const unsigned short* units) {
    unsigned n = 0;
    while (units[n])
        ++n;
    return n;
}

// Skips the bytes of a non-ASCII unit: two for lead bytes up to 0xDF, three
// above, never past the terminating zero.
unsigned char* skip_unit(unsigned char* p) {
    const int width = *p <= 0xDF ? 2 : 3;
    for (int i = 0; i < width && *p; ++i)
        ++p;
    return p;
}

}  // namespace

strutf8::strutf8(const char* text, unsigned len) {
    if (text)
        assign_elements(text, len ? len : static_cast<unsigned>(std::strlen(text)));
}

strutf8::strutf8(const unsigned short* units, unsigned count) {
    if (units)
        kivoutf162utf8(units, count ? count : count_units(units), *this);
}

strutf8::strutf8(const strutf8& other) {
    assign_elements(other.m_buffer, other.m_length);
}

strutf8::strutf8(const strutf16& other) {
    kivoutf162utf8(other.data(), other.length(), *this);
}

strutf8::strutf8(strutf8&& other) noexcept {
    swap_storage(other);
}

strutf8::~strutf8() = default;

strutf8& strutf8::operator=(const char* text) {
    if (!text)
        set_length(0);
    else
        assign_elements(text, static_cast<unsigned>(std::strlen(text)));
    return *this;
}

strutf8& strutf8::operator=(const strutf8& other) {
    if (this != &other)
        assign_elements(other.m_buffer, other.m_length);
    return *this;
}

strutf8& strutf8::operator=(const strutf16& other) {
    // Conversion happens in a temporary, so this string keeps its old text until the result is
    // complete.
    strutf8 converted(other);
    swap_storage(converted);
    return *this;
}

strutf8& strutf8::operator=(strutf8&& other) noexcept {
    // Afterwards other owns this string's former buffer and text; it is not emptied.
    if (this != &other)
        swap_storage(other);
    return *this;
}

strutf8& strutf8::assign(const char* text, unsigned len) {
    if (!text)
        set_length(0);
    else
        assign_elements(text, len ? len : static_cast<unsigned>(std::strlen(text)));
    return *this;
}

unsigned strutf8::resize(unsigned n) {
    set_length(n);
    return m_length;
}

unsigned strutf8::reserve(unsigned n) {
    if (m_capacity >= n)
        return 0;
    if (n >= buffer_max_request<char>())
        buffer_abort("grow", static_cast<uint64_t>(n) + 1);
    return grow_to(n + 1);
}

unsigned strutf8::grow(unsigned n) {
    return grow_to(n);
}

unsigned strutf8::shrink(unsigned n) {
    return shrink_to(n);
}

strutf8& strutf8::format(const char* fmt, ...) {
    if (!fmt) {
        set_length(0);
        return *this;
    }
    // The first attempt uses the present length when that is above 1024, otherwise 1024. A short
    // string therefore tries 1024, 2048 and so on up to 524288 bytes before it gives up.
    uint32_t size = m_length > kFormatFirstSize ? m_length : kFormatFirstSize;
    for (;;) {
        set_length(size);
        va_list args;
        // The argument list is started anew on each pass because vsnprintf uses it up.
        va_start(args, fmt);
        const int written = std::vsnprintf(m_buffer, size, fmt, args);
        va_end(args);
        // vsnprintf returns the length without the terminating zero, so equality with size means
        // truncation: 1023 characters fit in 1024 bytes, 1024 need another pass. A negative result
        // is retried with a larger buffer as well.
        if (written >= 0 && static_cast<uint32_t>(written) < size) {
            set_length(static_cast<uint32_t>(written));
            return *this;
        }
        if (size > kFormatLastDoubling) {
            set_length(0);
            return *this;
        }
        size *= 2;
    }
}

strutf8& strutf8::tolower() {
    if (!m_buffer)
        return *this;
    unsigned char* p = reinterpret_cast<unsigned char*>(m_buffer);
    // The walk stops at the first zero byte, so text behind an embedded zero is not changed.
    while (*p) {
        if (*p >= 0x80) {
            p = skip_unit(p);
            continue;
        }
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<unsigned char>(*p + ('a' - 'A'));
        ++p;
    }
    return *this;
}

strutf8& strutf8::toupper() {
    if (!m_buffer)
        return *this;
    unsigned char* p = reinterpret_cast<unsigned char*>(m_buffer);
    while (*p) {
        if (*p >= 0x80) {
            p = skip_unit(p);
            continue;
        }
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<unsigned char>(*p - ('a' - 'A'));
        ++p;
    }
    return *this;
}

strutf8& strutf8::trim(bool right, bool left) {
    if (!m_buffer || m_length == 0)
        return *this;
    uint32_t end = m_length;
    if (right) {
        while (end > 0 && is_text_space(m_buffer[end - 1]))
            --end;
    }
    uint32_t begin = 0;
    if (left) {
        while (begin < end && is_text_space(m_buffer[begin]))
            ++begin;
    }
    if (begin == end) {
        set_length(0);
        return *this;
    }
    if (begin > 0)
        std::memmove(m_buffer, m_buffer + begin, end - begin);
    // The shortened text needs its zero byte rewritten. A space, an 'a' and a newline give end 2
    // and begin 1, so one byte moves to the front and the length becomes 1.
    m_length = end - begin;
    m_buffer[m_length] = 0;
    return *this;
}

strutf8& strutf8::append(const char* text, unsigned len) {
    if (text)
        append_elements(text, len ? len : static_cast<unsigned>(std::strlen(text)));
    return *this;
}

strutf8& strutf8::append(const strutf8& other, unsigned pos, unsigned n) {
    // An n of 0 passes when pos is within other and appends everything from pos to the next zero
    // byte. An n of 0xFFFFFFFF, which substr takes as "to the end", fails this test instead and
    // appends nothing.
    if (static_cast<uint64_t>(pos) + n > other.m_length)
        return *this;
    // The part is a separate copy, so other may be this very string.
    const strutf8 part = other.substr(pos, n);
    append_elements(part.c_str(), static_cast<uint32_t>(std::strlen(part.c_str())));
    return *this;
}

strutf8& strutf8::operator+=(const char* text) {
    return append(text, 0);
}

strutf8& strutf8::operator+=(const strutf8& other) {
    append_elements(other.m_buffer, other.m_length);
    return *this;
}

strutf8 strutf8::substr(unsigned pos, unsigned n) const {
    if (n == 0 || n == 0xFFFFFFFFu) {
        // A pos equal to the length is allowed: it points at the terminating zero and yields an
        // empty string.
        if (pos > m_length || !m_buffer)
            return strutf8();
        return strutf8(m_buffer + pos);
    }
    // Past this test n is at least 1 and within the length, so the buffer exists and exactly n
    // bytes are copied, zero bytes included.
    if (static_cast<uint64_t>(pos) + n > m_length)
        return strutf8();
    return strutf8(m_buffer + pos, n);
}

strutf8& strutf8::replace(unsigned pos, unsigned n, const char* text) {
    if (!text || pos > m_length || static_cast<uint64_t>(pos) + n > m_length)
        return *this;
    const size_t m = std::strlen(text);
    // Must be taken before set_length below changes m_length.
    const uint32_t tail = m_length - pos - n;
    if (m == 0) {
        if (!m_buffer)
            return *this;
        std::memmove(m_buffer + pos, m_buffer + pos + n, tail);
        m_length -= n;
        m_buffer[m_length] = 0;
        return *this;
    }
    // Computed in 64 bits so that an oversized result is caught before it is narrowed to 32 bits.
    const uint64_t new_length = static_cast<uint64_t>(m_length) - n + m;
    if (new_length >= buffer_max_request<char>())
        buffer_abort("grow", new_length + 1);
    // A replacement taken from our own text would move with the buffer.
    std::string own_copy;
    if (m_buffer && text >= m_buffer && text <= m_buffer + m_capacity) {
        own_copy.assign(text, m);
        text = own_copy.c_str();
    }
    // Storage is enlarged only when the text grows and the result plus its zero byte would not
    // fit; hence the strict comparison with m_capacity.
    if (!(n >= m || new_length < m_capacity))
        set_length(static_cast<uint32_t>(new_length));
    // The tail moves before the new text is written, or a longer replacement would overwrite it.
    // Replacing 2 bytes at 1 of "abcdef" by "XYZ" moves "def" from 3 to 4 and gives "aXYZdef" with
    // length 7.
    std::memmove(m_buffer + pos + m, m_buffer + pos + n, tail);
    std::memcpy(m_buffer + pos, text, m);
    m_length = static_cast<uint32_t>(new_length);
    m_buffer[m_length] = 0;
    return *this;
}

int strutf8::find(const char* pattern, int start, bool ignoreCase) const {
    if (!pattern || start < 0 || static_cast<uint32_t>(start) >= m_length)
        return -1;
    const size_t plen = std::strlen(pattern);
    if (plen == 0 || m_length - static_cast<uint32_t>(start) < plen)
        return -1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(m_buffer);

    int stack_table[kStackPatternLimit - 1];
    std::unique_ptr<int[]> heap_table;
    int* table = stack_table;
    // Patterns of up to 50 bytes fit the stack table; the unique_ptr frees the larger one on every
    // return path.
    if (plen >= kStackPatternLimit) {
        heap_table.reset(new int[plen]);
        table = heap_table.get();
    }
    table[0] = 0;
    size_t k = 0;
    // table[i] becomes the length of the longest proper prefix of the pattern that also ends at i.
    // For "aab" the table is 0, 1, 0.
    for (size_t i = 1; i < plen; ++i) {
        while (k > 0 && fold(p[i], ignoreCase) != fold(p[k], ignoreCase))
            k = static_cast<size_t>(table[k - 1]);
        if (fold(p[i], ignoreCase) == fold(p[k], ignoreCase))
            ++k;
        table[i] = static_cast<int>(k);
    }
    // q counts the pattern bytes matched so far, and a mismatch lowers q through the table instead
    // of moving back in the text. With "aab" in "aaab", the third 'a' drops q from 2 to 1 and
    // raises it to 2 again; the 'b' then completes the match and 3 + 1 - 3 returns 1.
    size_t q = 0;
    for (size_t i = static_cast<size_t>(start); i < m_length; ++i) {
        const unsigned char c = fold(t[i], ignoreCase);
        while (q > 0 && c != fold(p[q], ignoreCase))
            q = static_cast<size_t>(table[q - 1]);
        if (c == fold(p[q], ignoreCase))
            ++q;
        if (q == plen)
            return static_cast<int>(i + 1 - plen);
    }
    return -1;
}

int strutf8::reversefind(const char* pattern, int endSkip, bool ignoreCase) const {
    if (!pattern || !*pattern || endSkip < 0)
        return -1;
    const size_t plen = std::strlen(pattern);
    // This is the last start that leaves endSkip bytes behind the match. It is signed, so a text
    // that is too short gives a negative value and the loop never runs. For "abc" in "abcabc", an
    // endSkip of 0 starts at 3 and matches there, while 1 starts at 2 and finds 0.
    int64_t pos = static_cast<int64_t>(m_length) - endSkip - static_cast<int64_t>(plen);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(m_buffer);
    for (; pos >= 0; --pos) {
        size_t i = 0;
        while (i < plen && fold(t[pos + i], ignoreCase) == fold(p[i], ignoreCase))
            ++i;
        if (i == plen)
            return static_cast<int>(pos);
    }
    return -1;
}

int strutf8::compare(int pos, int n, const strutf8& other) const {
    if (pos < 0 || n < 0 || static_cast<int64_t>(pos) + n > m_length)
        return -1;
    const char* mine = c_str() + pos;
    const char* theirs = other.c_str();
    if (n == 0)
        return std::strcmp(mine, theirs);
    // strcmp of the n bytes as a text of their own: they end at n or at an
    // earlier zero byte.
    const size_t mine_length = strnlen(mine, static_cast<size_t>(n));
    const int head = std::strncmp(mine, theirs, mine_length);
    if (head != 0)
        return head;
    // All of our bytes matched, so only the next byte of other decides: zero means equal, anything
    // else makes ours the smaller. The first 2 bytes of "abcd" against "abx" return -120, the
    // negated 'x'.
    return -static_cast<int>(static_cast<unsigned char>(theirs[mine_length]));
}

strutf8 strutf8::operator+(const char* text) const {
    strutf8 result(*this);
    result.append(text, 0);
    return result;
}

strutf8 strutf8::operator+(const strutf8& other) const {
    strutf8 result(*this);
    result += other;
    return result;
}

bool strutf8::operator==(const strutf8& other) const {
    return m_length == other.m_length &&
           (m_length == 0 || std::memcmp(m_buffer, other.m_buffer, m_length) == 0);
}

bool strutf8::operator<(const strutf8& other) const {
    const uint32_t common = m_length < other.m_length ? m_length : other.m_length;
    // memcmp orders bytes as unsigned and is skipped when either side is empty, as that buffer may
    // be null. If the common part is equal the shorter text comes first, so "ab" is below "abc".
    const int head = common ? std::memcmp(m_buffer, other.m_buffer, common) : 0;
    return head < 0 || (head == 0 && m_length < other.m_length);
}

}  // namespace kivo
