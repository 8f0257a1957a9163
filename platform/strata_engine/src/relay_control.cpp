/*
 * Turns JSON control messages from the relay into calls on the room flow or the whiteboard module.
 * HandleRelayControl parses the text, picks a branch by "op" and returns a result from which the
 * relay link decides whether to stay connected, count itself joined or close. The small readers
 * before it build stream, extra info and room content values, and serve both the full lists of a
 * "joined" message and the later single changes. Nothing is remembered here between messages.
 */
#include "platform/strata_engine/src/relay_control.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/json_read.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/whiteboard_module.h"

namespace kivo {
namespace strata {
namespace {

using Json = rapidjson::Value;

// A beat slower than this would leave a stall unnoticed for minutes.
constexpr long long kMaxHeartbeatMs = 60000;

// Reads an entry of "streams" as well as a whole "stream_added" message, whose fields sit beside
// "op". The device flags pass 1 as the fallback, so a stream that does not mention its camera or
// microphone counts as having both on.
RemoteStream StreamOf(const Json& object) {
    RemoteStream stream;
    stream.user_id = JsonStr(object, "user_id");
    stream.user_name = JsonStr(object, "user_name");
    stream.stream_id = JsonStr(object, "stream_id");
    stream.extra_info = JsonStr(object, "extra_info");
    stream.camera_on = JsonInt(object, "camera_on", 1) != 0;
    stream.mic_on = JsonInt(object, "mic_on", 1) != 0;
    return stream;
}

// Shared by the "extra_info" list of a join and the "extra_info" op, so both must carry the same
// field names.
ExtraInfo ExtraInfoOf(const Json& object) {
    return ExtraInfo{JsonStr(object, "key"), JsonStr(object, "value"),
                     JsonStr(object, "update_user_id"), JsonStr(object, "update_user_name"),
                     static_cast<unsigned long long>(JsonInt(object, "update_time"))};
}

// Fills `content` from the three lists of a "joined" message. All three must be arrays of objects,
// though they may be empty. On false, `content` may be half filled and has to be thrown away, as
// the caller does.
bool ReadContent(const Json& object, RoomContent* content) {
    for (const char* key : {"members", "streams", "extra_info"}) {
        auto member = object.FindMember(key);
        if (member == object.MemberEnd() || !member->value.IsArray()) {
            return false;
        }
        for (const Json& item : member->value.GetArray()) {
            if (!item.IsObject()) {
                return false;
            }
            // The first letter tells the three keys apart: m, s, or else extra_info. A key added
            // to the list needs its own test here, or its items are read as extra info.
            if (key[0] == 'm') {
                // A user ID that comes twice keeps the name of its last entry; streams go by
                // stream ID in the same way.
                content->members[JsonStr(item, "user_id")] = JsonStr(item, "user_name");
            } else if (key[0] == 's') {
                RemoteStream stream = StreamOf(item);
                content->streams[stream.stream_id] = stream;
            } else {
                KeepExtraInfo(&content->extra_info, ExtraInfoOf(item));
            }
        }
    }
    return true;
}

}  // namespace

// Ops that start or end the room return their own result at once, while plain notifications run on
// to kOk at the end. kBad is for text that is not a JSON object or a "joined" without its lists;
// the link closes on it.
RelayControlResult HandleRelayControl(uint64_t session,
                                      const std::string& json,
                                      bool joining,
                                      int* heartbeat_ms) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return RelayControlResult::kBad;
    }
    const std::string op = JsonStr(document, "op");
    if (op == "joined") {
        RoomContent content;
        // Read in full before anything is reported, so a malformed join does not reach the room
        // flow.
        if (!ReadContent(document, &content)) {
            return RelayControlResult::kBad;
        }
        // Optional, unlike the three lists. The array is written back to JSON text, because the
        // content carries it as a string.
        auto whiteboards = document.FindMember("whiteboards");
        if (whiteboards != document.MemberEnd() && whiteboards->value.IsArray()) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            whiteboards->value.Accept(writer);
            content.whiteboards.assign(buffer.GetString(), buffer.GetSize());
        }
        content.whiteboard_client = static_cast<int>(JsonInt(document, "client"));
        content.whiteboard_taken = JsonUint(document, "wb_taken");
        // Only 1 to 60000 is accepted: 15000 stays 15000, while 0, -5 or 90000 become 0, which
        // turns the link's silence check off.
        const long long beat = JsonInt(document, "heartbeat_ms");
        *heartbeat_ms = beat > 0 && beat <= kMaxHeartbeatMs ? static_cast<int>(beat) : 0;
        ServerJoined(session, std::move(content));
        return RelayControlResult::kJoined;
    }
    if (op == "heartbeat") {
        return RelayControlResult::kOk;  // the link took note of hearing the relay
    }
    if (op == "refused") {
        LogWarning("relay refused the join: %s", JsonStr(document, "reason").c_str());
        // Once joined, a refusal is only logged and the link stays up.
        return joining ? RelayControlResult::kRefused : RelayControlResult::kOk;
    }
    if (op == "replaced") {
        ServerRoomEnded(session, KIVO_ERROR_ROOM_LOGIN_ELSEWHERE, "");
        return RelayControlResult::kEnded;
    }
    if (op == "kicked") {
        // A code of 0 falls back to the general kicked-out error; any other is passed on as it is.
        const long long code = JsonInt(document, "code");
        const std::string extended =
            JsonObject().Str("custom_kickout_message", JsonStr(document, "message")).Text();
        ServerRoomEnded(session, code != 0 ? static_cast<int>(code) : KIVO_ERROR_ROOM_KICKED_OUT,
                        extended);
        return RelayControlResult::kEnded;
    }
    if (op == "member_added") {
        ServerMemberAdded(session, JsonStr(document, "user_id"), JsonStr(document, "user_name"));
    } else if (op == "member_removed") {
        ServerMemberRemoved(session, JsonStr(document, "user_id"));
    } else if (op == "stream_added") {
        ServerStreamAdded(session, StreamOf(document));
    } else if (op == "stream_removed") {
        ServerStreamRemoved(session, JsonStr(document, "stream_id"));
    } else if (op == "stream_extra_info") {
        ServerStreamExtraInfo(session, JsonStr(document, "stream_id"),
                              JsonStr(document, "extra_info"));
    } else if (op == "stream_state") {
        ServerStreamDevices(session, JsonStr(document, "stream_id"),
                            JsonInt(document, "camera_on", 1) != 0,
                            JsonInt(document, "mic_on", 1) != 0);
    } else if (op == "layers") {
        // No fallback is given here, unlike for the device flags of "stream_state".
        ServerStreamLayers(session, JsonStr(document, "stream_id"), JsonInt(document, "full") != 0,
                           JsonInt(document, "base") != 0);
    } else if (op == "extra_info") {
        ServerExtraInfo(session, ExtraInfoOf(document));
    } else if (op == "custom_command") {
        ServerCustomCommand(session, JsonStr(document, "from_user_id"),
                            JsonStr(document, "from_user_name"), JsonStr(document, "text"));
    } else if (op == "barrage") {
        ServerBarrage(session, JsonStr(document, "from_user_id"),
                      JsonStr(document, "from_user_name"), JsonStr(document, "text"),
                      JsonStr(document, "message_id"),
                      static_cast<unsigned long long>(JsonInt(document, "send_time")));
    } else if (op == "broadcast") {
        ServerBroadcast(session, JsonStr(document, "from_user_id"),
                        JsonStr(document, "from_user_name"), JsonStr(document, "text"),
                        static_cast<unsigned long long>(JsonInt(document, "message_id")),
                        static_cast<unsigned long long>(JsonInt(document, "send_time")));
    } else if (op == "result") {
        // The ID may come as a string or an unsigned number, so 42 and "42" both give "42".
        // Anything else, or no ID, is reported as an empty string.
        auto id = document.FindMember("message_id");
        std::string message_id;
        if (id != document.MemberEnd() && id->value.IsString()) {
            message_id = id->value.GetString();
        } else if (id != document.MemberEnd() && id->value.IsUint64()) {
            message_id = std::to_string(id->value.GetUint64());
        }
        ServerResult(session, static_cast<int>(JsonInt(document, "seq")),
                     static_cast<int>(JsonInt(document, "code")), message_id);
    } else if (op.rfind("wb_", 0) == 0) {
        // Any op that starts with "wb_" goes on as the whole original text, for the module to
        // parse itself.
        whiteboard::FromServer(session, json);
    } else {
        // An unknown op is not an error: it still gives kOk, so the link stays up.
        LogInfo("relay op '%s' ignored", op.c_str());
    }
    return RelayControlResult::kOk;
}

}  // namespace strata
}  // namespace kivo
