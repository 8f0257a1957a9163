// Calls whose answer comes later under the sequence number the call
// returned: kept until the server answers, then reported through the
// result callback of their kind.
#pragma once

#include <string>

namespace kivo {
namespace strata {

struct EngineState;

enum class RequestKind {
    kRoomExtraInfo,
    kStreamExtraInfo,
    kCustomCommand,
    kBarrage,
    kBroadcast,
    kPublish,
};

struct Request {
    RequestKind kind = RequestKind::kCustomCommand;
    std::string room_id;
    std::string key;  // extra-info key
    int channel = 0;  // publish channel
};

// Reports the answer: the result callback of its kind after `delay_ms`;
// for publishing the channel's state change. Engine mutex held.
void AnswerRequestLocked(EngineState* state,
                         const Request& request,
                         int seq,
                         int error_code,
                         const std::string& message_id,
                         int delay_ms = 0);

}  // namespace strata
}  // namespace kivo
