// Path text helpers shared by the file and folder objects.
#pragma once

#include "base/string/kivo_strutf8.h"

namespace kivo {
namespace io {

// A copy of `path` with every backslash turned into a slash.
kivo::strutf8 WithForwardSlashes(const char* path);
// access(F_OK) succeeds, or fails with anything but ENOENT.
bool PathExists(const char* path);

}  // namespace io
}  // namespace kivo
