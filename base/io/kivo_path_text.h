// Path text helpers shared by the file and folder objects.
#pragma once

#include <cstdio>

#include "base/string/kivo_strutf16.h"
#include "base/string/kivo_strutf8.h"

namespace kivo {
namespace io {

// A copy of `path` with every backslash turned into a slash.
kivo::strutf8 WithForwardSlashes(const char* path);
// access(F_OK) succeeds, or fails with anything but ENOENT.
bool PathExists(const char* path);
// The opening step CFile and CDirectory share: refuses null arguments and an
// object already in use (log lines of the tag "kivofile"), opens the stream
// and keeps the name with forward slashes. `failure_format` (one %s, the
// path) is the debug line of a failed open.
bool OpenNamedStream(FILE** file, kivo::strutf16* name, const char* path, const char* mode,
                     const char* failure_format);

}  // namespace io
}  // namespace kivo
