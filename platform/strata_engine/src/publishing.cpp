/*
 * Runs the publish state of each channel, where an empty stream id marks a free channel.
 * StartPublishing claims the channel and posts the requesting state; the announcement follows at
 * once in a connected room, or through AnnouncePublishingLocked otherwise. With a relay link, the
 * announcement records a numbered request and leaves the state as it is; without one, the channel
 * goes straight to publishing. The public calls take the engine mutex, and the Locked functions
 * rely on it being held.
 */
#include "platform/strata_engine/src/publishing.h"

#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/event_posts.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/requests.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

constexpr size_t kMaxStreamIdBytes = 255;
constexpr unsigned int kMaxSeiBytes = 4096;
constexpr size_t kMaxPendingSei = 16;
constexpr int kAnswerDelayMs = 10;

bool CameraOnLocked(const ChannelState& ch) {
    return ch.camera_on && !ch.mute_video;
}

// The microphone mute and the capture switch affect the main channel only. With the microphone
// muted, main reports 0 while another channel still reports 1 unless its own audio is muted.
bool MicOnLocked(const EngineState& state, int channel) {
    const ChannelState& ch = state.channels[channel];
    return !ch.mute_audio && (channel != KIVO_PUBLISH_CHANNEL_MAIN ||
                              (!state.microphone_muted && state.audio_capture_enabled));
}

void AnnounceChannelLocked(EngineState* state, const Room& room, int channel) {
    ChannelState& ch = state->channels[channel];
    if (room.link) {
        // Layer wishes from before this announcement are dropped.
        ch.full_layer_wanted = false;
        ch.base_layer_wanted = false;
        const int seq = state->next_seq++;
        Request request;
        request.kind = RequestKind::kPublish;
        request.room_id = room.room_id;
        request.key = ch.stream_id;
        request.channel = channel;
        // Recorded before the message goes out, so the sequence number is already known when an
        // answer to it arrives.
        state->requests[seq] = request;
        room.link->SendPublish(ch.stream_id,
                               JsonObject()
                                   .Str("op", "publish")
                                   .Int("seq", seq)
                                   .Str("stream_id", ch.stream_id)
                                   .Str("extra_info", ch.extra_info)
                                   .Int("camera_on", CameraOnLocked(ch))
                                   .Int("mic_on", MicOnLocked(*state, channel))
                                   .Int("layered", 1)
                                   .Text());
        return;
    }
    // A channel that is already publishing is not reported again when it is announced once more.
    if (ch.publish_state != KIVO_PUBLISHER_STATE_PUBLISHING) {
        ch.publish_state = KIVO_PUBLISHER_STATE_PUBLISHING;
        PostPublisherState(ch.stream_id, KIVO_PUBLISHER_STATE_PUBLISHING, 0,
                           state->fake.answer_before_return ? 0 : kAnswerDelayMs);
    }
}

// Clearing the id is what frees the channel. extra_info is left in place, so the next stream on
// this channel is announced with it.
void ClearChannelLocked(ChannelState* ch) {
    ch->stream_id.clear();
    ch->publish_state = KIVO_PUBLISHER_STATE_NO_PUBLISH;
    ch->pending_sei.clear();
    ch->sent = Traffic();
    ch->full_layer_wanted = false;
    ch->base_layer_wanted = false;
}

void StopChannelLocked(EngineState* state, int channel) {
    ChannelState& ch = state->channels[channel];
    // The event and the unpublish message both need the stream id, so the channel is cleared last.
    PostPublisherState(ch.stream_id, KIVO_PUBLISHER_STATE_NO_PUBLISH, 0);
    if (state->room && state->room->link) {
        state->room->link->SendUnpublish(
            ch.stream_id, JsonObject().Str("op", "unpublish").Str("stream_id", ch.stream_id).Text());
    }
    ClearChannelLocked(&ch);
}

}  // namespace

bool ValidChannel(int channel) {
    return channel >= 0 && channel < kChannelCount;
}

int StartPublishing(const char* stream_id_text, int channel) {
    const std::string stream_id = Text(stream_id_text);
    if (stream_id.empty() || stream_id.size() > kMaxStreamIdBytes || !ValidChannel(channel)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    EngineCore& core = EngineCore::Get();
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        // One stream id may be used by one channel only, so an id held by another channel is
        // refused before anything changes.
        for (int other = 0; other < kChannelCount; ++other) {
            if (other != channel && state.channels[other].stream_id == stream_id) {
                return KIVO_ERROR_INVALID_PARAMETER;
            }
        }
        ChannelState& ch = state.channels[channel];
        // Repeating a start with the same id changes nothing and posts no event.
        if (ch.stream_id == stream_id) {
            return 0;
        }
        // A different id replaces the running stream: the old one gets its no-publish event before
        // the new one's first event.
        if (!ch.stream_id.empty()) {
            StopChannelLocked(&state, channel);
        }
        if (!state.room) {
            PostPublisherState(stream_id, KIVO_PUBLISHER_STATE_NO_PUBLISH,
                               KIVO_ERROR_PUBLISH_NOT_IN_ROOM);
            return 0;
        }
        ch.stream_id = stream_id;
        ch.sent = Traffic();
        // Has to come before the announcement, which without a link sets the state to publishing;
        // set afterwards, this would overwrite it.
        ch.publish_state = KIVO_PUBLISHER_STATE_PUBLISH_REQUESTING;
        PostPublisherState(stream_id, KIVO_PUBLISHER_STATE_PUBLISH_REQUESTING, 0);
        if (state.room->state == KIVO_ROOM_STATE_CONNECTED) {
            AnnounceChannelLocked(&state, *state.room, channel);
        }
        RefreshMediaLocked(&state);
    }
    core.AnswerBarrier();
    return 0;
}

int StopPublishing(int channel) {
    if (!ValidChannel(channel)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    EngineCore& core = EngineCore::Get();
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        // Stopping a free channel returns 0 and posts nothing.
        if (!state.channels[channel].stream_id.empty()) {
            StopChannelLocked(&state, channel);
            RefreshMediaLocked(&state);
        }
    }
    core.AnswerBarrier();
    return 0;
}

int SetStreamExtraInfo(const char* extra_info, int channel) {
    if (!ValidChannel(channel)) {
        // The result is normally a sequence number, so failure is -1 and not one of the error
        // codes.
        return -1;
    }
    EngineCore& core = EngineCore::Get();
    int seq = 0;
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return -1;
        }
        seq = core.NextSeqLocked();
        ChannelState& ch = state.channels[channel];
        // Stored in either case, even on a free channel, because the publish message reads it from
        // here.
        ch.extra_info = Text(extra_info);
        Request request;
        request.kind = RequestKind::kStreamExtraInfo;
        request.channel = channel;
        Room* room = state.room.get();
        // The relay is asked only when it can know the stream: linked, connected and with an id on
        // the channel. Otherwise the request is answered here with code 0.
        if (room && room->link && room->state == KIVO_ROOM_STATE_CONNECTED &&
            !ch.stream_id.empty()) {
            request.room_id = room->room_id;
            state.requests[seq] = request;
            room->link->SendControl(JsonObject()
                                        .Str("op", "stream_extra_info")
                                        .Int("seq", seq)
                                        .Str("stream_id", ch.stream_id)
                                        .Str("extra_info", ch.extra_info)
                                        .Text());
        } else {
            // Kept for the stream's next announcement.
            AnswerRequestLocked(&state, request, seq, 0, "");
        }
    }
    core.AnswerBarrier();
    return seq;
}

int SendSei(const unsigned char* data, unsigned int length, int channel) {
    // Up to 4096 bytes are accepted, and null data only together with a length of 0.
    if (!ValidChannel(channel) || length > kMaxSeiBytes || (!data && length > 0)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    const std::string payload(reinterpret_cast<const char*>(data), length);
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineState& state = EngineCore::Get().state();
    if (!state.running) {
        return KIVO_ERROR_ENGINE_NOT_STARTED;
    }
    ChannelState& ch = state.channels[channel];
    if (ch.stream_id.empty()) {
        return KIVO_ERROR_PUBLISH_NOT_IN_ROOM;
    }
    // Tests a single bit: a loopback value of 6 posts the payload back as a player event, a value
    // of 3 does not.
    if (state.fake.loopback & 4u) {
        PostPlayerSei(ch.stream_id, payload);
    }
    // The queue holds 16 payloads, so a 17th pushes out the oldest. Testing for equality is enough
    // because each call adds just one.
    if (ch.pending_sei.size() == kMaxPendingSei) {
        ch.pending_sei.pop_front();
    }
    ch.pending_sei.push_back(payload);
    return 0;
}

void SendStreamStatesLocked(EngineState* state) {
    if (!state->room || !state->room->link) {
        return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        const ChannelState& ch = state->channels[channel];
        // A channel still being requested is left out; its publish message carries the same two
        // values.
        if (ch.publish_state != KIVO_PUBLISHER_STATE_PUBLISHING) {
            continue;
        }
        state->room->link->SendControl(JsonObject()
                                           .Str("op", "stream_state")
                                           .Str("stream_id", ch.stream_id)
                                           .Int("camera_on", CameraOnLocked(ch))
                                           .Int("mic_on", MicOnLocked(*state, channel))
                                           .Text());
    }
}

void AnnouncePublishingLocked(EngineState* state, const Room& room) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // Goes by the id and not by the state, so channels still requesting and those already
        // publishing are both offered.
        if (!state->channels[channel].stream_id.empty()) {
            AnnounceChannelLocked(state, room, channel);
        }
    }
}

void EndPublishingLocked(EngineState* state, int error_code) {
    for (ChannelState& ch : state->channels) {
        if (!ch.stream_id.empty()) {
            // Posted before clearing, which empties the id. No unpublish message is sent.
            PostPublisherState(ch.stream_id, KIVO_PUBLISHER_STATE_NO_PUBLISH, error_code);
            ClearChannelLocked(&ch);
        }
    }
}

}  // namespace strata
}  // namespace kivo
