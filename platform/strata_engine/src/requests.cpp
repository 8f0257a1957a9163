/*
 * Turns a server's answer into what the application hears. Most kinds become one posted event that
 * calls the matching result callback with the sequence number; a publish answer instead changes
 * the channel's state at once and posts that change.
 */
#include "platform/strata_engine/src/requests.h"

#include <cstdlib>

#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/event_posts.h"
#include "platform/strata_engine/src/media_sources.h"

namespace kivo {
namespace strata {
namespace {

void AnswerPublishLocked(EngineState* state, const Request& request, int error_code) {
    ChannelState& ch = state->channels[request.channel];
    // The channel may have moved on since the request was made, and an old answer must not touch
    // the stream it carries now.
    if (ch.stream_id != request.key) {
        return;  // stopped or replaced meanwhile
    }
    if (error_code != 0) {
        // Posted before the ID is cleared, since the post names the stream.
        PostPublisherState(ch.stream_id, KIVO_PUBLISHER_STATE_NO_PUBLISH, error_code);
        ch.stream_id.clear();
        ch.publish_state = KIVO_PUBLISHER_STATE_NO_PUBLISH;
        ch.pending_sei.clear();
        RefreshMediaLocked(state);
        return;
    }
    // A further success for a channel already publishing is not reported again.
    if (ch.publish_state != KIVO_PUBLISHER_STATE_PUBLISHING) {
        ch.publish_state = KIVO_PUBLISHER_STATE_PUBLISHING;
        PostPublisherState(ch.stream_id, KIVO_PUBLISHER_STATE_PUBLISHING, 0);
    }
}

}  // namespace

void AnswerRequestLocked(EngineState* state,
                         const Request& request,
                         int seq,
                         int error_code,
                         const std::string& message_id,
                         int delay_ms) {
    // The events capture by value, because they run after this call, when `request` and
    // `message_id` may be gone.
    const std::string room_id = request.room_id;
    const std::string key = request.key;
    std::function<void()> event;
    switch (request.kind) {
        case RequestKind::kPublish:
            AnswerPublishLocked(state, request, error_code);
            return;
        case RequestKind::kRoomExtraInfo:
            event = [=] {
                emit::room_set_room_extra_info_result(error_code, room_id.c_str(), key.c_str(),
                                                      seq);
            };
            break;
        case RequestKind::kStreamExtraInfo:
            event = [=] { emit::publisher_update_stream_extra_info_result(error_code, seq); };
            break;
        case RequestKind::kCustomCommand:
            event = [=] { emit::im_send_custom_command_result(room_id.c_str(), error_code, seq); };
            break;
        case RequestKind::kBarrage:
            event = [=] {
                emit::im_send_barrage_message_result(room_id.c_str(), message_id.c_str(),
                                                     error_code, seq);
            };
            break;
        case RequestKind::kBroadcast: {
            // Broadcast IDs are numbers in the callback; text without leading digits gives 0.
            const unsigned long long id = std::strtoull(message_id.c_str(), nullptr, 10);
            event = [=] {
                emit::im_send_broadcast_message_result(room_id.c_str(), id, error_code, seq);
            };
            break;
        }
    }
    EngineCore::Get().PostEvent(std::move(event), delay_ms);
}

}  // namespace strata
}  // namespace kivo
