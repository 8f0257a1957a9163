// Parsing with a nesting limit, so that a hostile text cannot exhaust the
// stack of the recursive parser (or of later deep copies and writes).
#pragma once

#include <rapidjson/document.h>

namespace KIVO {
namespace UTILS {

// Parses the first JSON value of the zero-terminated `text` into `doc` with
// rapidjson's standard rules, ignoring whatever follows it. A value nested
// deeper than `max_depth` arrays or objects, or a number that does not fit a
// double, fails like a syntax error. On
// failure `doc` stays null-valued. Returns whether the parse succeeded and
// sets `too_deep` when the limit was the reason.
bool ParseWithDepthLimit(const char* text, int max_depth, rapidjson::Document& doc, bool& too_deep);

}  // namespace UTILS
}  // namespace KIVO
