// AES-CBC over std::string bytes through the base cipher; the key length
// (16, 24 or 32) selects the variant, the IV has 16 bytes. Reentrant.
#pragma once

#include <string>

namespace KIVO {

// Always adds 1 to 16 padding bytes: PKCS#7 when `pkcs7`, else spaces.
// Empty for a bad key length.
std::string AesCbcEncrypt(const std::string& plain,
                          const std::string& key,
                          const std::string& iv,
                          bool pkcs7);
// Removes nothing. False for an empty or unaligned input or a bad key.
bool AesCbcDecrypt(const std::string& cipher,
                   const std::string& key,
                   const std::string& iv,
                   std::string& plain);

}  // namespace KIVO
