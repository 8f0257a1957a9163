// The time-stamp message that participants put into their streams as side
// information, and the arithmetic of the two clocks. Pure functions; any
// thread.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {
namespace GATEWAY {

// Offsets hold this value until measured.
constexpr int64_t kTimeNotMeasured = 2147483647;

// Wall clock in ms since 1970 (microseconds / 1000, truncated).
int64_t LocalMs();
int64_t LocalUs();

// tag ":" time ":" check, before Base64.
std::string BuildTimestampMessage(int64_t server_ms);
// True when `text` is exactly a time-stamp message; `time_text` gets the
// time digits as sent.
bool ReadTimestampMessage(const std::string& text, std::string* time_text);

// Bytes outside printable ASCII (0x20 to 0x7E).
size_t CountUnprintable(const std::string& payload);
// The first `max_bytes` bytes, others than printable ASCII and the
// back-slash written as \xNN.
std::string EscapedHead(const std::string& payload, size_t max_bytes);

// server - midpoint of request (ms) and reply (us).
int64_t ServerOffsetFromReply(int64_t request_ms, int64_t reply_us, int64_t server_ms);
// Delay before repeating a time request that had `previous_replies` replies.
int RetryDelayMs(uint32_t previous_replies, int base_delay_ms);
// a - b and a + b held at the ends of int64's range: the times peers and
// servers send can be anything.
int64_t SaturatedSub(int64_t a, int64_t b);
int64_t SaturatedAdd(int64_t a, int64_t b);
// Three quarters of the old offset, one quarter of the new sample.
int64_t SmoothMediaOffset(int64_t old_offset, int64_t sample);

}  // namespace GATEWAY
}  // namespace KIVO
