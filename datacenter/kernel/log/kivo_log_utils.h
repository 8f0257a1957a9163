// Small log utilities: console echo lines and in-place text replacement.
#pragma once

#include <string>

#include "base/string/kivo_strutf8.h"

namespace KIVO {

// Longest echo line before the "..." cut marker.
constexpr size_t kVerboseLineLimit = 10240;

// One line to standard output: "[%Y-%m-%d %H:%M:%S][kivo] " and the text, cut
// at 10240 bytes on a whole UTF-8 character with "..." appended.
void verbose_output(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The cut rule of verbose_output on an already formatted line.
std::string CutVerboseLine(const std::string& line);
// The local time as "[%Y-%m-%d %H:%M:%S]".
std::string LocalTimeStamp();

// Replaces every occurrence of `search` (case-sensitive, never searching the
// inserted text again); returns a copy of the result. Empty search: no change.
kivo::strutf8 Replace(kivo::strutf8& text,
                      const kivo::strutf8& search,
                      const kivo::strutf8& replacement);
std::string Replace(std::string& text, const std::string& search, const std::string& replacement);

}  // namespace KIVO
