// Result events of the name-service queries, made fresh for each result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {

// Codes of a query whose name-service client delivered no result at all.
constexpr uint32_t kKivoNSTraceNoResult = 1002001;
constexpr uint32_t kKivoNSNtpNoResult = 1003001;
constexpr uint32_t kKivoNSNetAgentNoResult = 1004002;

struct KivoNSConfigEvent {
    uint32_t error = 0;
    std::string config;
};

struct KivoNSNtpEvent {
    uint32_t error = 0;
    std::vector<std::string> servers;
};

// The access-hub addresses for the net agent: the name-service result copied
// whole (the random and secret texts are secrets: never log them).
struct KivoNetAgentAddressInfoEvent {
    int32_t error = 0;
    std::string message;
    KivoNetAgentAddressInfo info;
};

}  // namespace CONNECTION
}  // namespace KIVO
