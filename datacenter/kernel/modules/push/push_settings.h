// Built-in values of the push channel, kept in one place. The owner may
// override any of them (tests shorten the heartbeat and use ephemeral ports).
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

struct PushSettings {
    unsigned port = 7777;
    unsigned heartbeat_interval_ms = 60000;
    unsigned resolve_timeout_ms = 2000;
    unsigned connect_timeout_ms = 3000;
    // A stream error reconnects at once; one that follows the last within a
    // heartbeat interval waits this long, doubling up to that interval.
    unsigned stream_error_retry_ms = 1000;
    // Frames announcing a longer body are a stream error.
    uint32_t max_body_length = 16u * 1024u * 1024u;
    // Sent as the push token until the application sets its own.
    std::string default_push_token = "roeqxso_ugtfg";
};

}  // namespace KIVO
