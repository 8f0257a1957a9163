// Reversible line scrambling of log records.
//
// Byte i is combined by exclusive-or with key byte (i modulo key length).
// Zero bytes and line feeds are left alone, and so is any byte whose
// combination would produce one, so the operation is its own inverse and a
// scrambled file keeps its lines. An empty key changes nothing.
#pragma once

#include <cstddef>
#include <string>

#include "base/base_export.h"

namespace klogger {

KIVO_BASE_API void scramble(char* data, std::size_t length, const std::string& key);

}  // namespace klogger
