/*
 * Sends a room's messages and extra information. Each entry point checks sizes, fills an Outgoing
 * and passes it to Send, where the room decides the path. With a relay link, the request is stored
 * under its sequence number and the message goes out; without one, the request is answered at once
 * and the loopback, if set, stands in for the server. Loopbacks run with the engine mutex held, so
 * they may read and change the state but must not lock it.
 */
#include "platform/strata_engine/src/messages.h"

#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/event_posts.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/requests.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace {

// The limits count bytes, not characters: 341 three-byte characters make exactly 1023 and pass,
// one more is refused.
constexpr size_t kMaxMessageBytes = 1023;
constexpr size_t kMaxCommandBytes = 4096;
constexpr size_t kMaxKeyBytes = 127;
constexpr size_t kMaxValueBytes = 4095;
constexpr unsigned int kMaxRecipients = 1000;
// These are bits of one setting, so a value of 3 turns both on.
constexpr unsigned int kLoopbackBarrage = 1;
constexpr unsigned int kLoopbackCommand = 2;

// What a call sends: the request it answers later, the relay message, and
// for in-process rooms what the sender hears of its own message.
struct Outgoing {
    Request request;
    JsonObject relay_message;
    std::function<void(const Room& room, int seq)> loopback;
};

int Send(const std::string& room_id, Outgoing outgoing) {
    EngineCore& core = EngineCore::Get();
    int seq = -1;
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        // The checks come before a number is taken, so a refused call uses up none and leaves no
        // request behind.
        if (!state.running || !InConnectedRoomLocked(state) || state.room->room_id != room_id) {
            return -1;
        }
        seq = core.NextSeqLocked();
        outgoing.request.room_id = room_id;
        const Room& room = *state.room;
        if (room.link) {
            // Stored before the send, so the request is in place by the time an answer can arrive.
            // The message carries the same number.
            state.requests[seq] = outgoing.request;
            room.link->SendControl(outgoing.relay_message.Int("seq", seq).Text());
        } else {
            // There is no relay to wait for, so the request is answered here, ahead of the
            // sender's own copy of the message.
            AnswerRequestLocked(&state, outgoing.request, seq, 0, std::to_string(seq));
            if (outgoing.loopback) {
                outgoing.loopback(room, seq);
            }
        }
    }
    // Reached only by accepted calls, after the block above has let go of the engine mutex.
    core.AnswerBarrier();
    return seq;
}

bool LoopbackOn(unsigned int flag) {
    return (EngineCore::Get().state().fake.loopback & flag) != 0;  // engine mutex held
}

}  // namespace

int SendBarrage(const char* room_id, const char* message_text) {
    const std::string message = Text(message_text);
    if (message.size() > kMaxMessageBytes) {
        LogWarning("barrage of %zu bytes refused", message.size());
        return -1;
    }
    Outgoing outgoing;
    outgoing.request.kind = RequestKind::kBarrage;
    outgoing.relay_message.Str("op", "barrage").Str("text", message);
    outgoing.loopback = [message](const Room& room, int seq) {
        if (!LoopbackOn(kLoopbackBarrage)) {
            return;
        }
        kivo_barrage_message_info info;
        CopyField(info.message, message);
        // This is the same text that Send passes with the answer, so the barrage can be matched to
        // the call that sent it.
        CopyField(info.message_id, std::to_string(seq));
        info.send_time = WallMs();
        info.from_user = MakeUser(room.user_id, room.user_name);
        PostBarrage(room.room_id, info);
    };
    return Send(Text(room_id), std::move(outgoing));
}

int SendBroadcast(const char* room_id, const char* message_text) {
    const std::string message = Text(message_text);
    if (message.size() > kMaxMessageBytes) {
        LogWarning("broadcast of %zu bytes refused", message.size());
        return -1;
    }
    // No loopback is set, so in an in-process room the sender gets the answer alone.
    Outgoing outgoing;
    outgoing.request.kind = RequestKind::kBroadcast;
    outgoing.relay_message.Str("op", "broadcast").Str("text", message);
    return Send(Text(room_id), std::move(outgoing));
}

int SendCustomCommand(const char* room_id,
                      const char* command_text,
                      const kivo_user* users,
                      unsigned int count) {
    const std::string command = Text(command_text);
    // An empty recipient list is accepted, with `users` null or not. A null list with a nonzero
    // count is refused, because the loop below would read through it.
    if (command.size() > kMaxCommandBytes || count > kMaxRecipients || (!users && count > 0)) {
        LogWarning("custom command refused: %zu bytes, %u recipients", command.size(), count);
        return -1;
    }
    std::string to = "[";
    // Builds a JSON array: ids a and b give ["a","b"], and no recipients give [].
    for (unsigned int i = 0; i < count; ++i) {
        to += (i ? "," : "") + JsonQuote(FieldText(users[i].user_id));
    }
    to += "]";
    Outgoing outgoing;
    outgoing.request.kind = RequestKind::kCustomCommand;
    outgoing.relay_message.Str("op", "custom_command").Raw("to", to).Str("text", command);
    outgoing.loopback = [command](const Room& room, int) {
        if (LoopbackOn(kLoopbackCommand)) {
            PostCustomCommand(room.room_id, MakeUser(room.user_id, room.user_name), command);
        }
    };
    return Send(Text(room_id), std::move(outgoing));
}

int SetRoomExtraInfo(const char* room_id, const char* key_text, const char* value_text) {
    const std::string key = Text(key_text);
    const std::string value = Text(value_text);
    // An empty value passes; an empty key does not.
    if (key.empty() || key.size() > kMaxKeyBytes || value.size() > kMaxValueBytes) {
        LogWarning("room extra info refused: key of %zu bytes, value of %zu bytes", key.size(),
                   value.size());
        return -1;
    }
    Outgoing outgoing;
    outgoing.request.kind = RequestKind::kRoomExtraInfo;
    outgoing.request.key = key;
    outgoing.relay_message.Str("op", "set_extra_info").Str("key", key).Str("value", value);
    outgoing.loopback = [key, value](const Room& room, int) {
        // The in-process server keeps it and tells every member, the setter too.
        ExtraInfo info{key, value, room.user_id, room.user_name, WallMs()};
        // Unlike the barrage and command loopbacks, this one does not depend on the loopback
        // setting. The value is kept under the room's id before the change is posted.
        KeepExtraInfo(&EngineCore::Get().state().local_rooms[room.room_id].extra_info, info);
        PostExtraInfo(room.room_id, {MakeExtraInfo(info)});
    };
    return Send(Text(room_id), std::move(outgoing));
}

}  // namespace strata
}  // namespace kivo
