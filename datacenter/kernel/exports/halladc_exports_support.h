// Helpers of the system-information exports. Any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace KIVO {

// Copies at most capacity - 1 bytes of `text`, cut on a whole UTF-8
// character, and a terminating NUL. Nothing for a null buffer or capacity 0.
void CopyToCallerBuffer(const std::string& text, char* buffer, size_t capacity);
// Each name followed by "|".
std::string JoinLogNames(const std::vector<std::string>& names);

// Where kivo_halladc_push_set_token hands the token text: the push client's
// SetToken, set by the singleton once it owns one. Without it the token is
// dropped with a log line.
void SetPushTokenHandler(std::function<void(std::string& json)> handler);

}  // namespace KIVO
