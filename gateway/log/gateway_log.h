// The log line convention of gateway code: "[<class tag>]<message>", handed
// with its level, function name and source line to KivoLogger::Write.
// Levels: 2 information, 3 warning, 4 error. Any thread.
#pragma once

#include <string>

#include "gateway/log/kivo_logger.h"

namespace KIVO {
namespace GATEWAY {

// A copy of a JSON (or other) text fit for a log line: token, signature,
// password and key values blanked at any depth.
std::string LogSafe(const std::string& text);
std::string LogSafe(const char* text);

}  // namespace GATEWAY
}  // namespace KIVO

#define GW_LOG(level, tag, ...) \
    ::KIVO::KivoLogger::WriteTagged((level), (tag), __func__, __LINE__, __VA_ARGS__)
#define GW_INFO(tag, ...) GW_LOG(2, tag, __VA_ARGS__)
#define GW_WARN(tag, ...) GW_LOG(3, tag, __VA_ARGS__)
#define GW_ERROR(tag, ...) GW_LOG(4, tag, __VA_ARGS__)
