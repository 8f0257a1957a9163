/*
 * Hands out two fixed 16-byte arrays as strings. The size is passed explicitly because the arrays
 * have no terminating zero, and a constructor that looked for one would read past their end.
 */
#include "docsview/sdk/kivo_docs_file_key.h"

namespace KIVO {
namespace {

constexpr unsigned char kFileKey[16] = {0x5b, 0x1e, 0xa7, 0x33, 0xc4, 0x90, 0x0d, 0x6f,
                                        0x82, 0x2a, 0xe9, 0x47, 0x1c, 0xb5, 0x78, 0xd3};
constexpr unsigned char kFileIV[16] = {0x3a, 0x91, 0x5c, 0x07, 0xee, 0x64, 0xb2, 0x18,
                                       0xd9, 0x40, 0x7f, 0xa3, 0x26, 0xcb, 0x85, 0x0e};

}  // namespace

kivo::strutf8 DocsFileKey() {
    return kivo::strutf8(reinterpret_cast<const char*>(kFileKey), sizeof(kFileKey));
}

kivo::strutf8 DocsFileIV() {
    return kivo::strutf8(reinterpret_cast<const char*>(kFileIV), sizeof(kFileIV));
}

}  // namespace KIVO
