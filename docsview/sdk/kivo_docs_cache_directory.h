// The folder under which the library keeps downloaded document files, named
// by the caller through the SDK object. Process-wide, thread-safe; readers get
// a copy. Empty until set.
#pragma once

#include "base/string/kivo_strutf8.h"

namespace KIVO {

void SetDocsCacheDirectory(const kivo::strutf8& path);
kivo::strutf8 GetDocsCacheDirectory();

}  // namespace KIVO
