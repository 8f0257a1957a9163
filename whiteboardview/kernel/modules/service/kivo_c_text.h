// Texts that come from the C libraries (engine, document library) as UTF-8.
// A null pointer reads as an empty text, and no read goes past `maxBytes`:
// a text without its terminating zero ends at its field's width.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include <QString>

namespace KIVOWHITEBOARDVIEW {

inline QString cText(const char* text, std::size_t maxBytes) {
    if (!text) {
        return QString();
    }
    const std::size_t length = strnlen(text, std::min<std::size_t>(maxBytes, INT_MAX));
    return QString::fromUtf8(text, static_cast<int>(length));
}

// A fixed-width character field of a C record.
template <std::size_t N>
QString cText(const char (&field)[N]) {
    return cText(field, N);
}

}  // namespace KIVOWHITEBOARDVIEW
