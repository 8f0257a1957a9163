// Copies a text into a fixed C field: cut at size - 1 bytes on a UTF-8
// character boundary, NUL-terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace KIVO {

inline void CopyTextField(char* field, size_t size, const std::string& text) {
    if (size == 0)
        return;
    size_t length = text.size() < size - 1 ? text.size() : size - 1;
    if (length < text.size()) {
        // Step back over continuation bytes to the start of the cut character.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

template <size_t N>
void CopyTextField(char (&field)[N], const std::string& text) {
    CopyTextField(field, N, text);
}

}  // namespace KIVO
