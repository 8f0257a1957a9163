// Bodies of the link's own messages: stream close, heartbeat, close request
// and link configuration. Builders write a serialized body into *body and
// return false (leaving *body untouched) when nothing can be sent. Readers
// return false for a body that does not parse. Pure; safe on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "connection/agent/kivo_net_agent_types.h"

namespace KIVO {
namespace CONNECTION {

// The value the client always sends in the configuration request's field 7.
constexpr uint32_t kAccessHubConfigRequestFlags = 15;

// Type 2: code 0 and an empty message, both present.
bool BuildStreamClosedBody(std::string* body);

// Type 12. |seq| is the next process-wide sequence number, |timestamp_ms|
// the wall clock in milliseconds since 1970.
bool BuildHeartBeatBody(uint64_t seq, uint64_t timestamp_ms, std::string* body);

// The close actions a link hands its owner. Its own numbering, not the hub's
// proto::Action (where abort is 4 and next group 5): a type of its own so the
// two cannot be mixed without a cast.
enum class LinkCloseAction : int32_t {
    kNone = 0,
    kRetry = 2,
    kNextNode = 3,
    kNextGroup = 4,
    kAbort = 5,
};

// Type 3 to the link's close action; an empty or malformed body and any
// other action give kNone.
LinkCloseAction ReadLinkCloseAction(const std::string& body);

// Type 14, fields 2 to 7 present; |request_id| is made by the caller.
bool BuildGetConfigRequestBody(const KivoAppInfo& app_info,
                               const std::string& request_id,
                               std::string* body);

// Type 15. Times in seconds; a reply without data reads as all zeros.
struct AccessHubLinkConfig {
    uint32_t quic_hb_interval = 0;
    uint32_t quic_hb_timeout = 0;
    uint32_t hb_interval = 0;
    uint32_t hb_timeout = 0;
    uint32_t stream_reuse_timeout = 0;
};
// An empty body is ignored like a malformed one.
bool ReadGetConfigResponse(const std::string& body, AccessHubLinkConfig* config);

// The heartbeat values a link accepts; outside them it keeps its own.
inline bool IsAcceptedHeartBeatInterval(uint32_t seconds) {
    return seconds >= 1 && seconds <= 10;
}
inline bool IsAcceptedHeartBeatTimeout(uint32_t seconds) {
    return seconds >= 3 && seconds <= 30;
}

}  // namespace CONNECTION
}  // namespace KIVO
