#include "gateway/modules/gateway_timestamp_message.h"

#include <chrono>
#include <limits>

namespace KIVO {
namespace GATEWAY {
namespace {
constexpr const char kTimestampTag[] = "{F6A7C5F8066B41F19112DC5DB4270DDC}";
constexpr uint32_t kManyReplies = 4;
constexpr int kManyRepliesDelayMs = 10000;

std::string WithCheck(const std::string& head) {
    unsigned char check = 0;
    for (unsigned char c : head)
        check ^= c;
    return head + ":" + std::to_string(static_cast<unsigned>(check));
}
}  // namespace

int64_t LocalUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t LocalMs() {
    return LocalUs() / 1000;
}

std::string BuildTimestampMessage(int64_t server_ms) {
    return WithCheck(std::string(kTimestampTag) + ":" + std::to_string(server_ms));
}

bool ReadTimestampMessage(const std::string& text, std::string* time_text) {
    const std::string tag = kTimestampTag;
    if (text.empty() || text.compare(0, tag.size(), tag) != 0)
        return false;
    const size_t first = text.find(':');
    if (first == std::string::npos || first + 1 >= text.size())
        return false;
    const size_t second = text.find(':', first + 1);
    if (second == std::string::npos || second == first + 1)
        return false;
    const std::string time = text.substr(first + 1, second - first - 1);
    if (WithCheck(tag + ":" + time) != text)
        return false;
    if (time_text)
        *time_text = time;
    return true;
}

namespace {
bool IsPrintable(unsigned char c) {
    return c >= 0x20 && c <= 0x7E;
}
}  // namespace

size_t CountUnprintable(const std::string& payload) {
    size_t count = 0;
    for (unsigned char c : payload)
        count += IsPrintable(c) ? 0 : 1;
    return count;
}

std::string EscapedHead(const std::string& payload, size_t max_bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    const size_t n = payload.size() < max_bytes ? payload.size() : max_bytes;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(payload[i]);
        if (IsPrintable(c) && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

int64_t ServerOffsetFromReply(int64_t request_ms, int64_t reply_us, int64_t server_ms) {
    const int64_t fix_local = request_ms / 2 + reply_us / 2000;
    return SaturatedSub(server_ms, fix_local);
}

int RetryDelayMs(uint32_t previous_replies, int base_delay_ms) {
    return previous_replies > kManyReplies ? kManyRepliesDelayMs : base_delay_ms;
}

int64_t SaturatedSub(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return a < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return result;
}

int64_t SaturatedAdd(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return a < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return result;
}

int64_t SmoothMediaOffset(int64_t old_offset, int64_t sample) {
    return (old_offset / 4) * 3 + sample / 4;
}

}  // namespace GATEWAY
}  // namespace KIVO
