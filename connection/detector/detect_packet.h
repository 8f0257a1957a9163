// The probe packet: 0xAF, 0, body length, payload length, message type (each
// 16-bit big-endian), a proto_detect body, an opaque payload. Body and
// payload together stay below 2048 bytes in packets this client builds.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "connection/detector/kivo_net_detect_types.h"

namespace KIVO {
namespace CONNECTION {

constexpr size_t kDetectHeaderSize = 8;
constexpr size_t kDetectMaxContent = 2047;

// The identity every request carries.
struct DetectIdentity {
    uint32_t app_id = 0;
    int32_t biz_type = 0;
    int32_t mode = 1;
};

struct DetectReply {
    std::string payload;
    std::string text;
};

class CKivoDetectPacket {
  public:
    // False, *packet unchanged, when body and payload exceed 2047 bytes.
    static bool EncodeDetectPackage(const std::string& request_id,
                                    const KivoDetectMessage& message,
                                    const DetectIdentity& identity,
                                    std::string* packet);
    // False for empty or short data and for a type other than 2 (logged). A
    // body that does not parse succeeds with an empty id and reply.
    static bool DecodeDetectPackage(const char* data,
                                    size_t length,
                                    std::string* request_id,
                                    DetectReply* reply);
};

// Cuts one whole packet from the front of buffer; false while incomplete.
bool CutDetectPacket(std::string* buffer, std::string* packet);

}  // namespace CONNECTION
}  // namespace KIVO
