/*
 * Formats into a stack buffer first and allocates a larger string only when the result does not
 * fit.
 */
#include "datacenter/kernel/core/kivo_format_text.h"

#include <cstdio>

namespace KIVO {

std::string FormatTextV(const char* format, va_list args) {
    char small[1024];
    va_list copy;
    // vsnprintf uses up its va_list, so the first pass works on a copy and args stays usable for
    // the second.
    va_copy(copy, args);
    const int needed = vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    // needed excludes the terminating zero: 1023 characters fit, 1024 do not.
    if (static_cast<size_t>(needed) < sizeof(small))
        return std::string(small, static_cast<size_t>(needed));
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatTextV(format, args);
    va_end(args);
    return out;
}

}  // namespace KIVO
