#include "datacenter/kernel/modules/twin_room/twin_room_cache.h"

#include "datacenter/kernel/modules/common/json_field_apply.h"

namespace KIVO {
namespace {

using UTILS::KivoJsonParser;

}  // namespace

std::shared_ptr<TwinRoomCache::Attendee> TwinRoomCache::NewAttendee(
    const KivoJsonParser& json) const {
    auto attendee = std::make_shared<Attendee>(default_can_draw_);
    UpdateAttendeeFromJson(*attendee, json);
    attendee->listed_login = attendee->login_timestamp;
    return attendee;
}

bool UpdateRoomFromJson(TwinRoomCache::Room& room, const KivoJsonParser& json) {
    bool changed = false;
    ApplyJsonField(json, "room_id", room.room_id, changed);
    ApplyJsonField(json, "room_mode", room.room_mode, changed);
    ApplyJsonField(json, "allow_turn_on_mic", room.allow_turn_on_mic, changed);
    ApplyJsonField(json, "allow_turn_on_camera", room.allow_turn_on_camera, changed);
    ApplyJsonField(json, "allow_chat", room.allow_chat, changed);
    ApplyJsonField(json, "wait", room.wait, changed);
    ApplyJsonField(json, "camera", room.camera, changed);
    ApplyJsonField(json, "mic", room.mic, changed);
    ApplyJsonField(json, "sync_video_layout", room.sync_video_layout, changed);
    ApplyJsonField(json, "video_layout_type", room.video_layout_type, changed);
    ApplyJsonField(json, "speaker_uid", room.speaker_uid, changed);
    ApplyJsonField(json, "locked", room.locked, changed);
    ApplyJsonField(json, "status", room.status, changed);
    return changed;
}

bool UpdateAttendeeFromJson(TwinRoomCache::Attendee& attendee, const KivoJsonParser& json) {
    bool changed = false;
    ApplyJsonField(json, "uid", attendee.uid, changed);
    ApplyJsonField(json, "nick_name", attendee.nick_name, changed);
    ApplyJsonField(json, "role", attendee.role, changed);
    ApplyJsonField(json, "camera", attendee.camera, changed);
    ApplyJsonField(json, "mic", attendee.mic, changed);
    ApplyJsonField(json, "wait", attendee.wait, changed);
    ApplyJsonField(json, "can_share", attendee.can_share, changed);
    ApplyJsonField(json, "can_draw", attendee.can_draw, changed);
    ApplyJsonField(json, "login_timestamp", attendee.login_timestamp, changed);
    return changed;
}

VariantMap RoomToMap(const TwinRoomCache::Room& room) {
    VariantMap map;
    map["room_id"] = static_cast<unsigned long long>(room.room_id);
    map["room_mode"] = room.room_mode;
    map["allow_turn_on_mic"] = room.allow_turn_on_mic;
    map["allow_turn_on_camera"] = room.allow_turn_on_camera;
    map["allow_chat"] = room.allow_chat;
    map["wait"] = room.wait;
    map["camera"] = room.camera;
    map["mic"] = room.mic;
    map["sync_video_layout"] = room.sync_video_layout;
    map["video_layout_type"] = room.video_layout_type;
    map["speaker_uid"] = static_cast<long long>(room.speaker_uid);
    map["locked"] = room.locked;
    map["status"] = room.status;
    return map;
}

VariantMap AttendeeToMap(const TwinRoomCache::Attendee& attendee) {
    VariantMap map;
    map["uid"] = static_cast<unsigned long long>(attendee.uid);
    map["nick_name"] = attendee.nick_name;
    map["role"] = attendee.role;
    map["camera"] = attendee.camera;
    map["mic"] = attendee.mic;
    map["wait"] = attendee.wait;
    map["can_share"] = attendee.can_share;
    map["can_draw"] = attendee.can_draw;
    map["login_timestamp"] = static_cast<long long>(attendee.login_timestamp);
    return map;
}

}  // namespace KIVO
