// Preformatted log lines: "[tag][function] " followed by a printf-style
// message, written straight to a data-centre channel.
//
// The line is formatted into a zeroed buffer of `kPreformattedBufferSize`
// bytes; a longer line is cut to at most `kPreformattedLineLimit` bytes, at a
// UTF-8 character boundary. Outside text must go in as an argument ("%s"),
// never as the format. Callable from any thread.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace Log {

constexpr size_t kPreformattedBufferSize = 8197;
constexpr size_t kPreformattedLineLimit = kPreformattedBufferSize - 1;

// Fills `out` (zeroed first) and returns the line's length in bytes.
size_t formatPreformattedLine(char (&out)[kPreformattedBufferSize],
                              const char* tag,
                              const char* function,
                              const char* format,
                              va_list args) __attribute__((format(printf, 4, 0)));

// A line beginning with "[ERROR]" goes to the error channel, one beginning
// "[WARN]" to warn, any other to notice.
void writeFormattedLine(const char* line);

// "[tag][function] message" to the notice channel.
void writeLine(const char* tag, const char* function, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// "[WARN][tag][function] message" to the warn channel.
void writeWarnLine(const char* tag, const char* function, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// "[ERROR][tag][function] message" to the error channel.
void writeErrorLine(const char* tag, const char* function, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace Log

#define HALLA_LINE(tag, ...) Log::writeLine(tag, __PRETTY_FUNCTION__, __VA_ARGS__)
#define HALLA_WARN_LINE(tag, ...) Log::writeWarnLine(tag, __PRETTY_FUNCTION__, __VA_ARGS__)
#define HALLA_ERROR_LINE(tag, ...) Log::writeErrorLine(tag, __PRETTY_FUNCTION__, __VA_ARGS__)
