/*
 * Builds a line in a fixed buffer and picks its channel from the mark the text begins with. The
 * variadic writers pass a mark and their argument list to one helper, which has prefix and message
 * formatted, and cut if needed, and then lets the line's own beginning decide the channel. Lengths
 * are counted as if the buffer had no end, so a total over the limit is what shows that a cut is
 * due.
 */
#include "common/log/preformatted_line.h"

#include <cstdio>
#include <cstring>

#include "common/log/log_channels.h"

namespace Log {
namespace {

constexpr char kErrorMark[] = "[ERROR]";
constexpr char kWarnMark[] = "[WARN]";

bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Reads the length from the lead byte's high bits: 0xE2 & 0xF0 is 0xE0, so three bytes.
size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;  // a stray byte stands alone
}

// The longest prefix of `text[0, length)` that ends on a character boundary.
size_t cutAtCharacterBoundary(const char* text, size_t length) {
    // Steps back over trailing continuation bytes to the last lead byte and drops that character
    // if it is incomplete. For "abc" plus 0xE2 0x82 and length 5, lead ends at 3 and needs 3
    // bytes; 6 is over 5, so 3 is returned. With 0xAC as the sixth byte and length 6, all is kept.
    size_t lead = length;
    while (lead > 0 && isUtf8Continuation(text[lead - 1])) {
        --lead;
    }
    if (lead == 0) {
        return length;  // no lead byte at all: nothing to keep whole
    }
    --lead;
    const size_t needed = utf8SequenceLength(static_cast<unsigned char>(text[lead]));
    return lead + needed > length ? lead : length;
}

// Appends to `out` at `used`; returns the new used length, or the full
// wanted length when it did not fit (the caller cuts).
size_t append(char (&out)[kPreformattedBufferSize], size_t used, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

size_t append(char (&out)[kPreformattedBufferSize], size_t used, const char* format, va_list args) {
    // Once the text is full, nothing more is written; otherwise the remaining size below could
    // wrap round, as used may exceed the buffer.
    if (used >= kPreformattedLineLimit) {
        return used;
    }
    const int written = std::vsnprintf(out + used, kPreformattedBufferSize - used, format, args);
    // With 8000 used and a 500-byte message this gives 8500, though only 196 bytes and the NUL
    // were stored.
    return written < 0 ? used : used + static_cast<size_t>(written);
}

size_t appendPrefix(char (&out)[kPreformattedBufferSize], size_t used, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

size_t appendPrefix(char (&out)[kPreformattedBufferSize], size_t used, const char* format, ...) {
    va_list args;
    va_start(args, format);
    used = append(out, used, format, args);
    va_end(args);
    return used;
}

size_t formatWithMark(char (&out)[kPreformattedBufferSize],
                      const char* mark,
                      const char* tag,
                      const char* function,
                      const char* format,
                      va_list args) __attribute__((format(printf, 5, 0)));

size_t formatWithMark(char (&out)[kPreformattedBufferSize],
                      const char* mark,
                      const char* tag,
                      const char* function,
                      const char* format,
                      va_list args) {
    std::memset(out, 0, sizeof(out));
    size_t used =
        appendPrefix(out, 0, "%s[%s][%s] ", mark, tag ? tag : "", function ? function : "");
    if (format != nullptr) {
        used = append(out, used, format, args);
    }
    if (used > kPreformattedLineLimit) {
        used = cutAtCharacterBoundary(out, kPreformattedLineLimit);
        // Clears the start of a dropped character, which also ends the string at the new length.
        std::memset(out + used, 0, sizeof(out) - used);
    }
    return used;
}

}  // namespace

size_t formatPreformattedLine(char (&out)[kPreformattedBufferSize],
                              const char* tag,
                              const char* function,
                              const char* format,
                              va_list args) {
    return formatWithMark(out, "", tag, function, format, args);
}

void writeFormattedLine(const char* line) {
    if (line == nullptr) {
        return;
    }
    // The NUL is left out of the count, so 7 characters are compared.
    if (std::strncmp(line, kErrorMark, sizeof(kErrorMark) - 1) == 0) {
        writeError(line);
    } else if (std::strncmp(line, kWarnMark, sizeof(kWarnMark) - 1) == 0) {
        writeWarn(line);
    } else {
        writeNotice(line);
    }
}

namespace {

void writeMarkedLine(const char* mark,
                     const char* tag,
                     const char* function,
                     const char* format,
                     va_list args) __attribute__((format(printf, 4, 0)));

void writeMarkedLine(const char* mark,
                     const char* tag,
                     const char* function,
                     const char* format,
                     va_list args) {
    // The channel receives a pointer into this stack buffer, so the text is valid only during the
    // call.
    char line[kPreformattedBufferSize];
    formatWithMark(line, mark, tag, function, format, args);
    writeFormattedLine(line);
}

}  // namespace

void writeLine(const char* tag, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeMarkedLine("", tag, function, format, args);
    va_end(args);
}

void writeWarnLine(const char* tag, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeMarkedLine(kWarnMark, tag, function, format, args);
    va_end(args);
}

void writeErrorLine(const char* tag, const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeMarkedLine(kErrorMark, tag, function, format, args);
    va_end(args);
}

}  // namespace Log
