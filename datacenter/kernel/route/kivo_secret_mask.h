// Copies of parameter and result texts that are safe to log or report.
//
// Values of secret members ("sdk_token", "app_signature", "room_token" and
// any other member whose name speaks of a token, signature, password, secret
// or key) become the empty text at any depth. Texts that are not JSON are
// masked the same way by a scan for the quoted member names. Pure; any thread.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace KIVO {

bool IsSecretMemberName(const char* name, size_t length);
// Parses a text that is exactly one JSON value (nesting bounded, nothing but
// spaces after it); false leaves `doc` unspecified.
bool ParseWholeJson(const std::string& text, rapidjson::Document& doc);
std::string MaskSecrets(const std::string& text);

}  // namespace KIVO
