// Texts into and out of the engine's fixed-width records and callbacks.
// The engine promises NUL-terminated fields, but its records are outside
// input: reads stop at the field's end as well. Pure; any thread.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/strata_engine/kivo_strata_engine.h"

namespace KIVO {
namespace GATEWAY {

// At most size - 1 bytes of `text`, cut before a UTF-8 sequence that would
// not fit whole, then NUL; the rest of the field is zeroed.
void CopyUtf8Field(char* field, size_t size, const std::string& text);

template <size_t N>
void CopyUtf8Field(char (&field)[N], const std::string& text) {
    CopyUtf8Field(field, N, text);
}

template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

inline std::string CallbackText(const char* text) {
    return text ? std::string(text) : std::string();
}

kivo_user MakeEngineUser(const std::string& user_id, const std::string& user_name);

}  // namespace GATEWAY
}  // namespace KIVO
