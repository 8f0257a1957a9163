// Encryption of request and reply bodies by crypto index: 0 plain JSON,
// 1 the general body key, 2 the global-room body key. Keys and IVs are 16
// characters used as bytes (AES-128-CBC, PKCS#7); they come from the
// library's built-in settings and must match the room service. Reentrant.
#pragma once

#include <string>

namespace KIVO {

extern const int kSorvelGeneralCryptoIndex;     // 1
extern const int kSorvelGlobalRoomCryptoIndex;  // 2

// False for an index other than 1 or 2.
bool GetBodyKey(int cryptoIndex, std::string& key, std::string& iv);

// {"s":"<lower-case hex of the cipher>"} for index 1 or 2, else `plain`.
std::string EncryptJSONBody(const std::string& plain, int cryptoIndex);

// `out` = body, then: index 0 or a JSON body without a non-empty string "s"
// passes as it is (true); text that is not JSON, an index other than 1 or 2,
// bad padding or an empty plain text gives false with `out` left as the body.
// Otherwise `out` = the decrypted text up to its first NUL byte.
bool DecryptJSONBody(const std::string& body, std::string& out, int cryptoIndex);

}  // namespace KIVO
