#include "datacenter/kernel/modules/push/halla_package_coder.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <google/protobuf/message_lite.h>

#include "datacenter/kernel/modules/push/push_environment.h"

namespace KIVO {

namespace {

constexpr size_t kMagicOffset = 0;
constexpr size_t kVersionOffset = 8;
constexpr size_t kCommandOffset = 10;
constexpr size_t kUserIdOffset = 12;
constexpr size_t kLengthOffset = 20;
constexpr size_t kPlatformOffset = 30;
constexpr uint16_t kVersion = 1;
constexpr unsigned kDefaultPlatform = 2;

void PutLittleEndian(char* at, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

uint64_t GetLittleEndian(const char* at, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= static_cast<uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return value;
}

}  // namespace

HallaPackageCoder::HallaPackageCoder(IPushEnvironment* environment, uint32_t max_body_length)
    : environment_(environment), max_body_length_(max_body_length) {}

void HallaPackageCoder::WriteHeader(char* header, unsigned int cmd, size_t body_length) const {
    const uint64_t user_id = PushUserId(environment_);
    const unsigned platform =
        environment_ != nullptr ? environment_->GetPlatformType() : kDefaultPlatform;
    std::memset(header, 0, kHeaderSize);
    PutLittleEndian(header + kMagicOffset, kMagic, 4);
    PutLittleEndian(header + kVersionOffset, kVersion, 2);
    PutLittleEndian(header + kCommandOffset, cmd & 0xFFFFu, 2);
    PutLittleEndian(header + kUserIdOffset, user_id, 8);
    PutLittleEndian(header + kLengthOffset, static_cast<uint32_t>(body_length), 4);
    PutLittleEndian(header + kPlatformOffset, platform & 0xFFFFu, 2);
}

std::shared_ptr<std::string> HallaPackageCoder::Pack(unsigned int cmd,
                                                     const std::string& body) const {
    auto frame = std::make_shared<std::string>(kHeaderSize + body.size(), '\0');
    WriteHeader(&(*frame)[0], cmd, body.size());
    std::copy(body.begin(), body.end(), frame->begin() + kHeaderSize);
    return frame;
}

int HallaPackageCoder::PackMessage(unsigned int cmd,
                                   const google::protobuf::MessageLite* msg,
                                   std::shared_ptr<std::string>* frame) const {
    if (msg == nullptr) {
        return kPushSerializeFailed;
    }
    const size_t size = msg->ByteSizeLong();
    if (size > static_cast<size_t>(INT_MAX - kHeaderSize)) {
        return kPushSerializeFailed;
    }
    // Serialised straight behind the header: one allocation per frame.
    auto out = std::make_shared<std::string>(kHeaderSize + size, '\0');
    char* data = &(*out)[0];
    // ByteSizeLong above cached the sizes; serialising again would recount them.
    msg->SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t*>(data + kHeaderSize));
    WriteHeader(data, cmd, size);
    *frame = std::move(out);
    return 0;
}

void HallaPackageCoder::UnPack(const std::string& data, const FrameFunction& fn) {
    // With nothing buffered the chunk is read in place; only its unfinished
    // tail is kept.
    const bool in_place = buffer_.empty();
    if (!in_place) {
        buffer_.append(data);
    }
    const std::string& stream = in_place ? data : buffer_;
    const uint64_t generation = generation_;
    size_t start = 0;
    std::string body;  // reused: one allocation for a run of frames
    while (stream.size() - start >= kHeaderSize) {
        const char* header = stream.data() + start;
        const uint64_t length = GetLittleEndian(header + kLengthOffset, 4);
        if (GetLittleEndian(header + kMagicOffset, 4) != kMagic || length > max_body_length_) {
            Clear();
            fn(-1, 0, std::string());
            return;
        }
        if (stream.size() - start < kHeaderSize + length) {
            break;
        }
        const unsigned cmd = static_cast<unsigned>(GetLittleEndian(header + kCommandOffset, 2));
        body.assign(header + kHeaderSize, static_cast<size_t>(length));
        start += kHeaderSize + static_cast<size_t>(length);
        fn(0, cmd, body);
        if (generation_ != generation) {
            return;
        }
    }
    if (in_place) {
        buffer_.assign(data, start, std::string::npos);
    } else {
        buffer_.erase(0, start);
    }
}

void HallaPackageCoder::Clear() {
    buffer_.clear();
    ++generation_;
}

}  // namespace KIVO
