// MD5 of a whole file.
#pragma once

#include "base/base_export.h"

namespace KIVO {
namespace UTILS {

// Writes the file's MD5 digest and returns its size (low 32 bits). Returns 0
// with the digest untouched when the file's size cannot be read, it cannot be
// opened or a read fails; an empty file returns 0 with the digest of no data.
KIVO_BASE_API unsigned int GetFileMD5(const char* path, unsigned char digest[16]);

}  // namespace UTILS
}  // namespace KIVO
