// The light scrambling of stored record values. Its own inverse; the length
// never changes, and NUL and line-feed bytes never appear or disappear.
#pragma once

#include <string>

namespace kreporter {

std::string ScrambleValue(const std::string& text, const std::string& key);

}  // namespace kreporter
