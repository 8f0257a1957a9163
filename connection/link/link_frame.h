// The frames of the access-hub link protocol and their cutting from a byte
// stream. Multi-TCP: 0xAF 0x00, type (16-bit), body length (32-bit), stream
// ID (32-bit), flag, padding count, body; 14-byte header. QUIC: the same
// without the stream ID; 10-byte header. Numbers big-endian. Pure; any
// thread.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {
namespace CONNECTION {

constexpr size_t kMultiTCPFrameHeader = 14;
constexpr size_t kQuicFrameHeader = 10;
constexpr uint8_t kFrameMark = 0xAF;

struct LinkFrame {
    uint32_t stream_id = 0;
    uint16_t type = 0;
    uint8_t flag = 0;
    uint8_t padding = 0;
    std::string body;
};

std::string BuildMultiTCPFrame(uint32_t stream_id,
                               uint16_t type,
                               uint8_t flag,
                               uint8_t padding,
                               const std::string& body);
std::string BuildQuicFrame(uint16_t type, uint8_t flag, uint8_t padding, const std::string& body);

enum class FrameCut {
    kNeedMore,  // no whole frame yet; the bytes stay
    kFrame,     // *frame holds one frame, removed from the buffer
    kTooLarge,  // a header announces a body above max_body
};

// Drops bytes before the first 0xAF once a header's worth is there, then
// cuts one frame of `header_size` + its body length.
FrameCut ExtractFrame(std::string* buffer,
                      size_t header_size,
                      uint32_t max_body,
                      std::string* frame);

// Check one whole frame and read its fields; false (logged) when
// it is too short, its length does not match or its mark is not 0xAF.
bool UnpackMultiTCPFrame(const std::string& frame, LinkFrame* out);
bool UnpackQuicFrame(const std::string& frame, LinkFrame* out);

}  // namespace CONNECTION
}  // namespace KIVO
