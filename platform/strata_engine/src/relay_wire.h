// The relay's wire format. A message is a 4-byte little-endian length L
// (1 to 16 MiB) followed by L bytes: a type byte and the body.
//   type 1, control: a JSON object ("op" names it; the relay's
//           {"op":"heartbeat"} comes every "heartbeat_ms" of its "joined").
//   type 2, video: u8 stream ID length, stream ID, u32 width, u32 height,
//           u32 stride, u32 frame number, u64 time (ms), u32 encoded size,
//           u32 side-information length, side information, then stride x
//           height BGRA bytes (width 0 and height 0: side information alone).
//   type 3, audio: u8 stream ID length, stream ID, u32 sample rate,
//           u16 channels, u16 encoded size, u64 time (ms), then s16 samples.
//   type 4, base-layer video: the body of type 2, the frame at half width
//           and half height (a 2 x 2 box of the full frame, pixel (0,0)
//           kept). A layered publisher sends a layer only while a player
//           of it is there (control "layers"); side information alone goes
//           as type 2 to every player.
// The encoded size is what the sender's encoder would have sent for the
// frame or block, the figure the receiver's quality reports count.
// All numbers little-endian. The functions here build and read the type
// byte and body; the length prefix is the link's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kivo {
namespace strata {

constexpr uint8_t kWireControl = 1;
constexpr uint8_t kWireVideo = 2;
constexpr uint8_t kWireAudio = 3;
constexpr uint8_t kWireBaseVideo = 4;
inline bool IsVideoType(uint8_t type) {
    return type == kWireVideo || type == kWireBaseVideo;
}
constexpr uint32_t kMaxWireMessage = 16u * 1024 * 1024;

struct WireVideo {
    std::string stream_id;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    uint32_t frame_number = 0;
    uint64_t time_ms = 0;
    uint32_t encoded_bytes = 0;
    std::string sei;
    size_t pixels_offset = 0;  // where the pixels start in the message
    bool base_layer = false;   // type 4
};

struct WireAudio {
    std::string stream_id;
    uint32_t sample_rate = 0;
    uint16_t channels = 0;
    uint64_t time_ms = 0;
    uint16_t encoded_bytes = 0;
    size_t samples_offset = 0;
    size_t sample_count = 0;  // all channels
};

// A message as the link writes it after its length: `head`, then
// `tail_size` bytes at `tail` (a frame's pixels, shared rather than copied).
struct WireMessage {
    WireMessage() = default;
    explicit WireMessage(std::string whole) : head(std::move(whole)) {}

    std::string head;
    std::shared_ptr<const unsigned char> tail;
    size_t tail_size = 0;
    size_t size() const { return head.size() + tail_size; }
};

std::string EncodeControl(const std::string& json);
// `pixels` holds stride x height bytes (nothing for width and height 0);
// the message holds them until it has been written. Type 4 for a base-layer
// header.
WireMessage EncodeVideo(const WireVideo& header, std::shared_ptr<const unsigned char> pixels);
std::string EncodeAudio(const std::string& stream_id,
                        uint32_t sample_rate,
                        uint16_t channels,
                        uint64_t time_ms,
                        uint16_t encoded_bytes,
                        const int16_t* samples,
                        size_t count);

// False for a body that does not hold what its header says. Video is type 2
// or 4.
bool DecodeVideo(std::string_view message, WireVideo* video);
bool DecodeAudio(std::string_view message, WireAudio* audio);

}  // namespace strata
}  // namespace kivo
