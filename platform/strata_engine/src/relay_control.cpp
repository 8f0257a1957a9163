#include "platform/strata_engine/src/relay_control.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/whiteboard_module.h"

namespace kivo {
namespace strata {
namespace {

using Json = rapidjson::Value;

// A beat slower than this would leave a stall unnoticed for minutes.
constexpr long long kMaxHeartbeatMs = 60000;

std::string Str(const Json& object, const char* key) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsString()
               ? std::string(member->value.GetString(), member->value.GetStringLength())
               : std::string();
}

long long Num(const Json& object, const char* key, long long fallback = 0) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        return fallback;
    }
    if (member->value.IsInt64()) {
        return member->value.GetInt64();
    }
    if (member->value.IsUint64()) {
        return static_cast<long long>(member->value.GetUint64());
    }
    if (member->value.IsBool()) {
        return member->value.GetBool() ? 1 : 0;
    }
    return fallback;
}

RemoteStream StreamOf(const Json& object) {
    RemoteStream stream;
    stream.user_id = Str(object, "user_id");
    stream.user_name = Str(object, "user_name");
    stream.stream_id = Str(object, "stream_id");
    stream.extra_info = Str(object, "extra_info");
    stream.camera_on = Num(object, "camera_on", 1) != 0;
    stream.mic_on = Num(object, "mic_on", 1) != 0;
    return stream;
}

ExtraInfo ExtraInfoOf(const Json& object) {
    return ExtraInfo{Str(object, "key"), Str(object, "value"), Str(object, "update_user_id"),
                     Str(object, "update_user_name"),
                     static_cast<unsigned long long>(Num(object, "update_time"))};
}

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
            if (key[0] == 'm') {
                content->members[Str(item, "user_id")] = Str(item, "user_name");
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

RelayControlResult HandleRelayControl(uint64_t session,
                                      const std::string& json,
                                      bool joining,
                                      int* heartbeat_ms) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return RelayControlResult::kBad;
    }
    const std::string op = Str(document, "op");
    if (op == "joined") {
        RoomContent content;
        if (!ReadContent(document, &content)) {
            return RelayControlResult::kBad;
        }
        auto whiteboards = document.FindMember("whiteboards");
        if (whiteboards != document.MemberEnd() && whiteboards->value.IsArray()) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            whiteboards->value.Accept(writer);
            content.whiteboards.assign(buffer.GetString(), buffer.GetSize());
        }
        content.whiteboard_client = static_cast<int>(Num(document, "client"));
        const long long beat = Num(document, "heartbeat_ms");
        *heartbeat_ms = beat > 0 && beat <= kMaxHeartbeatMs ? static_cast<int>(beat) : 0;
        ServerJoined(session, std::move(content));
        return RelayControlResult::kJoined;
    }
    if (op == "heartbeat") {
        return RelayControlResult::kOk;  // the link took note of hearing the relay
    }
    if (op == "refused") {
        LogWarning("relay refused the join: %s", Str(document, "reason").c_str());
        return joining ? RelayControlResult::kRefused : RelayControlResult::kOk;
    }
    if (op == "replaced") {
        ServerRoomEnded(session, KIVO_ERROR_ROOM_LOGIN_ELSEWHERE, "");
        return RelayControlResult::kEnded;
    }
    if (op == "kicked") {
        const long long code = Num(document, "code");
        const std::string extended =
            JsonObject().Str("custom_kickout_message", Str(document, "message")).Text();
        ServerRoomEnded(session, code != 0 ? static_cast<int>(code) : KIVO_ERROR_ROOM_KICKED_OUT,
                        extended);
        return RelayControlResult::kEnded;
    }
    if (op == "member_added") {
        ServerMemberAdded(session, Str(document, "user_id"), Str(document, "user_name"));
    } else if (op == "member_removed") {
        ServerMemberRemoved(session, Str(document, "user_id"));
    } else if (op == "stream_added") {
        ServerStreamAdded(session, StreamOf(document));
    } else if (op == "stream_removed") {
        ServerStreamRemoved(session, Str(document, "stream_id"));
    } else if (op == "stream_extra_info") {
        ServerStreamExtraInfo(session, Str(document, "stream_id"), Str(document, "extra_info"));
    } else if (op == "stream_state") {
        ServerStreamDevices(session, Str(document, "stream_id"), Num(document, "camera_on", 1) != 0,
                            Num(document, "mic_on", 1) != 0);
    } else if (op == "extra_info") {
        ServerExtraInfo(session, ExtraInfoOf(document));
    } else if (op == "custom_command") {
        ServerCustomCommand(session, Str(document, "from_user_id"), Str(document, "from_user_name"),
                            Str(document, "text"));
    } else if (op == "barrage") {
        ServerBarrage(session, Str(document, "from_user_id"), Str(document, "from_user_name"),
                      Str(document, "text"), Str(document, "message_id"),
                      static_cast<unsigned long long>(Num(document, "send_time")));
    } else if (op == "broadcast") {
        ServerBroadcast(session, Str(document, "from_user_id"), Str(document, "from_user_name"),
                        Str(document, "text"),
                        static_cast<unsigned long long>(Num(document, "message_id")),
                        static_cast<unsigned long long>(Num(document, "send_time")));
    } else if (op == "result") {
        auto id = document.FindMember("message_id");
        std::string message_id;
        if (id != document.MemberEnd() && id->value.IsString()) {
            message_id = id->value.GetString();
        } else if (id != document.MemberEnd() && id->value.IsUint64()) {
            message_id = std::to_string(id->value.GetUint64());
        }
        ServerResult(session, static_cast<int>(Num(document, "seq")),
                     static_cast<int>(Num(document, "code")), message_id);
    } else if (op.rfind("wb_", 0) == 0) {
        whiteboard::FromServer(session, json);
    } else {
        LogInfo("relay op '%s' ignored", op.c_str());
    }
    return RelayControlResult::kOk;
}

}  // namespace strata
}  // namespace kivo
