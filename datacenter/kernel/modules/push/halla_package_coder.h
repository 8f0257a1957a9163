// Frames of the push channel: a 32-byte little-endian header, then the body.
//
// Pack builds one frame. UnPack appends a chunk of the incoming stream to the
// receive buffer and hands every complete frame to a function, in stream
// order, however the stream was cut. A header with a wrong magic, or one that
// announces a body longer than the cap, is a stream error: the buffer is
// dropped and the function is told once with error -1.
//
// Threads: one coder belongs to the thread that feeds it. The frame function
// may call Clear; UnPack then stops at once and keeps nothing of that chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "datacenter/kernel/modules/push/push_settings.h"

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

namespace KIVO {

class IPushEnvironment;

// A message that could not be serialised (null, or over 2 GiB).
constexpr int kPushSerializeFailed = -1;

class HallaPackageCoder {
  public:
    static constexpr uint32_t kMagic = 0x00094613;
    static constexpr size_t kHeaderSize = 32;

    using FrameFunction = std::function<void(int error, unsigned int cmd, const std::string& body)>;

    // `environment` (may be null: user id 0, platform 2) is read at every
    // Pack and must outlive the coder.
    explicit HallaPackageCoder(IPushEnvironment* environment = nullptr,
                               uint32_t max_body_length = PushSettings().max_body_length);

    std::shared_ptr<std::string> Pack(unsigned int cmd, const std::string& body) const;
    // Serialises `msg` and frames it: 0, or kPushSerializeFailed (nothing made).
    int PackMessage(unsigned int cmd,
                    const google::protobuf::MessageLite* msg,
                    std::shared_ptr<std::string>* frame) const;
    void UnPack(const std::string& data, const FrameFunction& fn);

    // Forgets a partly received frame (a new connection starts clean).
    void Clear();
    size_t BufferedBytes() const { return buffer_.size(); }

  private:
    void WriteHeader(char* header, unsigned int cmd, size_t body_length) const;

    IPushEnvironment* environment_;
    uint32_t max_body_length_;
    std::string buffer_;
    // Bumped by Clear so that UnPack notices a reset made by its function.
    uint64_t generation_ = 0;
};

}  // namespace KIVO
