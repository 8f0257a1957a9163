// The two tokens of a successful room login, made from the application-
// information text.
//
// Room token: lower-case hex of AES-256-CBC (PKCS#7) of the text, then "@1";
// the key is the MD5 hex of a key text, the IV the first 16 characters of the
// MD5 hex of an IV text. Document token: the text RSA-encrypted (PKCS#1 v1.5,
// type 2) in chunks of 112 bytes under the built-in public key, the outputs
// concatenated as raw bytes. Both keep no state between calls. Reentrant.
#pragma once

#include <string>

namespace KIVO {

constexpr size_t kDocumentTokenChunkBytes = 112;

// 0 with `token` written; -3 when the key or IV text is empty; -4 when the
// encryption gives nothing (logged under `builder`, without text or key).
// `token` is untouched on failure.
int EncryptRoomToken(const char* builder,
                     const std::string& text,
                     const std::string& key_text,
                     const std::string& iv_text,
                     std::string& token);

// The descrambled public-key record; false when it is not 258 bytes.
bool LoadDocumentTokenKey(std::string& record);
// The document token's bytes; empty when the key is not loaded or a chunk
// fails to encrypt (an empty text also gives an empty token).
std::string BuildDocumentToken(const std::string& text);

}  // namespace KIVO
