// The gateway's build version text and the digest helper the room token
// decryption derives its key and vector with. Pure; any thread.
#pragma once

#include <string>

namespace KIVO {
namespace GATEWAY {

// Static text, never freed.
const char* GetSdkVersionText();

}  // namespace GATEWAY

// 32 lowercase hexadecimal characters of the MD5 digest of the text's bytes.
void CalculateMD5(const std::string& text, std::string& out);

}  // namespace KIVO
