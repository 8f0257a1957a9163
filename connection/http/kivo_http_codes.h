// Result codes of the connection layer's HTTP code (0 = success).
#pragma once

#include <cstdint>

namespace KIVO {
namespace CONNECTION {

constexpr uint32_t kHttpNotStarted = 1100001;
constexpr uint32_t kHttpNoMultipart = 1100002;
constexpr uint32_t kHttpFrequencyLimited = 1101001;
constexpr uint32_t kHttpBadArgument = 1102001;
constexpr uint32_t kHttpNoAddress = 1102003;
constexpr uint32_t kHttpFileOpenFailed = 1103001;
// Plus libcurl's code / plus the HTTP status.
constexpr uint32_t kHttpCurlErrorBase = 1200000;
constexpr uint32_t kHttpStatusBase = 1300000;

}  // namespace CONNECTION
}  // namespace KIVO
