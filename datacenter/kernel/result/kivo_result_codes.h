// The library's result codes and the "ret" object of every answer.
//
// Pure functions over constant data; any thread. The message is always
// JSON-escaped into the text, so callers pass service messages unchanged.
#pragma once

#include <string>

namespace KIVO {

// The table's message for exactly that code, else "error".
std::string GetErrorCodeMessage(int code);

// {"ret":{"code":<code>,"message":"<message>"}}
std::string BuildRetJsonStr(int code);
std::string BuildRetJsonStr(int code, const std::string& message);
std::string BuildRetJsonStr(int code, const char* message);

}  // namespace KIVO
