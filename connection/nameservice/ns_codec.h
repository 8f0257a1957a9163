// Building and reading name-service packets: a 6-byte header (0xAF, 0, the
// message type and the body length, both 16-bit big-endian) and a protobuf
// body. Stateless; any thread.
//
// Encoders return the whole packet, or "" when the body does not fit
// kNSMaxBody. Decoders set error 6100001 "Decode Error" first and keep it
// when the packet is short, its header announces an empty body or one that
// runs past the bytes, or the body does not parse; a service failure gives
// 6200000 + the service's code (unsigned, so -1 gives 6199999; a code that
// would give 0 is a decode error) with its text. Bytes after the announced
// body are not read. `echoed_id` receives the request ID the reply carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {

constexpr size_t kNSHeaderSize = 6;
constexpr size_t kNSMaxBody = 2048;
constexpr uint8_t kNSMagic = 0xAF;

constexpr uint32_t kKivoNSErrorIdMismatch = 6100002;
constexpr uint32_t kKivoNSErrorEmptyRedirect = 6100003;
constexpr uint32_t kKivoNSErrorConnect = 6100005;

enum NSPacketType : uint16_t {
    kNSGetEntrancesRequest = 1,
    kNSGetEntrancesResponse = 2,
    kNSRedirect = 3,
    kNSResolveDomainRequest = 6,
    kNSResolveDomainResponse = 7,
    kNSDetectConfigRequest = 10,
    kNSDetectConfigResponse = 11,
    kNSNtpAddrsRequest = 12,
    kNSNtpAddrsResponse = 13,
    kNSAccesshubRequest = 14,
    kNSAccesshubResponse = 15,
    kNSKivoNSAddrsRequest = 16,
    kNSKivoNSAddrsResponse = 17,
};

std::string GetKivoNSErrorMessage(uint32_t code);

// Header fields of a packet of at least kNSHeaderSize bytes.
uint16_t NSPacketType(const std::string& packet);
uint16_t NSBodyLength(const std::string& packet);

std::string EncodeGetEntrancesRequest(const std::string& request_id,
                                      uint8_t quelto_flag,
                                      uint8_t dravik_flag,
                                      const KivoAppInfo& app);
std::string EncodeResolveDomainRequest(const std::string& request_id,
                                       const std::string& domain,
                                       const KivoAppInfo& app);
std::string EncodeGetDetectConfigAddrRequest(const std::string& request_id,
                                             const KivoAppInfo& app);
std::string EncodeGetNtpAddrsRequest(const std::string& request_id,
                                     const KivoAppInfo& app);
std::string EncodeAccesshubDispatchRequest(const std::string& request_id,
                                           const KivoAppInfo& app);
std::string EncodeGetKivoNSAddrsRequest(const std::string& request_id,
                                        const KivoAppInfo& app);

// The outcome of a redirect: its status and the addresses to move to.
struct KivoNSRedirectResult {
    uint32_t error = 0;
    std::string message;
    std::vector<NameServerAddressInfo> addresses;
};

void DecodeGetEntrancesResponse(const std::string& packet,
                                std::string* echoed_id,
                                KivoNSInitResult* result);
void DecodeRedirect(const std::string& packet,
                    std::string* echoed_id,
                    KivoNSRedirectResult* result);
void DecodeResolveDomainResponse(const std::string& packet,
                                 std::string* echoed_id,
                                 KivoNSDomainResolveResult* result);
void DecodeGetDetectConfigAddrResponse(const std::string& packet,
                                       std::string* echoed_id,
                                       KivoNSNetworkTraceConfigResult* result);
void DecodeGetNtpAddrsResponse(const std::string& packet,
                               std::string* echoed_id,
                               KivoNSNtpServerConfigResult* result);
void DecodeAccesshubDispatchResponse(const std::string& packet,
                                     std::string* echoed_id,
                                     KivoNSGetNetAgentAddressResult* result);
void DecodeGetKivoNSAddrsResponse(const std::string& packet,
                                  std::string* echoed_id,
                                  KivoNSGetServerAddressResult* result);

}  // namespace CONNECTION
}  // namespace KIVO
