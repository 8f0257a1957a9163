// Strict PKCS#7 removal: a count of 1..16 whose bytes all equal the count.
// A wrong key or a damaged last block fails it (about 255 times in 256).
#pragma once

#include <string>

namespace KIVO {

// Cuts the padding and returns true; returns false and leaves `plain` as it
// was when the padding is not valid.
bool StripPkcs7Padding(std::string& plain);

}  // namespace KIVO
