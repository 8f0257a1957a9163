/*
 * Moves room and attendee state between JSON objects and the cached records, and from the records
 * into variant maps under the same member names. Reading comes in two kinds: the Update functions
 * pass each member to ApplyJsonField and return one changed flag, while MergeUserObject takes the
 * object as complete for the fields it covers, so a missing member resets its field. The functions
 * keep no state and write straight into the record they are given.
 */
#include "datacenter/kernel/modules/large_room/large_room_cache.h"

#include "datacenter/kernel/modules/common/json_field_apply.h"

namespace KIVO {
namespace {

using UTILS::KivoJsonParser;

// Present: stored and counted even when equal. Absent: back to the default.
template <class T>
void Force(const KivoJsonParser& json, const char* key, T fallback, T& field, int& count) {
    if (json.HasMember(key)) {
        field = static_cast<T>(json[key]);
        ++count;
    } else if (field != fallback) {
        // A missing member counts only when it moves the field: with fallback 1, a stored 0
        // becomes 1 and adds one, while a stored 1 adds nothing.
        field = fallback;
        ++count;
    }
}

}  // namespace

// One flag runs through all the calls, so the result tells that something changed but not which
// field.
bool UpdateRoomFromJson(KivoHallaLargeRoomCache::Room& room, const KivoJsonParser& json) {
    bool changed = false;
    ApplyJsonField(json, "room_id", room.room_id, changed);
    ApplyJsonField(json, "room_mode", room.room_mode, changed);
    ApplyJsonField(json, "allow_turn_on_mic", room.allow_turn_on_mic, changed);
    ApplyJsonField(json, "allow_turn_on_camera", room.allow_turn_on_camera, changed);
    ApplyJsonField(json, "allow_chat", room.allow_chat, changed);
    ApplyJsonField(json, "allow_raise_hand", room.allow_raise_hand, changed);
    ApplyJsonField(json, "wait", room.wait, changed);
    ApplyJsonField(json, "camera", room.camera, changed);
    ApplyJsonField(json, "mic", room.mic, changed);
    ApplyJsonField(json, "sync_video_layout", room.sync_video_layout, changed);
    ApplyJsonField(json, "video_layout_type", room.video_layout_type, changed);
    ApplyJsonField(json, "speaker_uid", room.speaker_uid, changed);
    ApplyJsonField(json, "locked", room.locked, changed);
    ApplyJsonField(json, "status", room.status, changed);
    ApplyJsonField(json, "status_ch_time", room.status_ch_time, changed);
    return changed;
}

bool UpdateAttendeeFromJson(KivoHallaLargeRoomCache::Attendee& attendee,
                            const KivoJsonParser& json) {
    bool changed = false;
    // The uid is overwritten like the other fields, so for a record filed under its uid the object
    // must describe that same user.
    ApplyJsonField(json, "uid", attendee.uid, changed);
    ApplyJsonField(json, "nick_name", attendee.nick_name, changed);
    ApplyJsonField(json, "role", attendee.role, changed);
    ApplyJsonField(json, "camera", attendee.camera, changed);
    ApplyJsonField(json, "mic", attendee.mic, changed);
    ApplyJsonField(json, "wait", attendee.wait, changed);
    ApplyJsonField(json, "can_share", attendee.can_share, changed);
    ApplyJsonField(json, "can_draw", attendee.can_draw, changed);
    ApplyJsonField(json, "login_timestamp", attendee.login_timestamp, changed);
    ApplyJsonField(json, "onstage_timestamp", attendee.onstage_timestamp, changed);
    ApplyJsonField(json, "onstage_state", attendee.onstage_state, changed);
    ApplyJsonField(json, "allow_chat", attendee.allow_chat, changed);
    return changed;
}

// The count can be above zero although no value differs, and a fresh record is not yet at the
// merge defaults. Merging an empty object into a new Attendee returns 1, because role goes from 0
// to 1; merging it again returns 0; merging an object with just "camera": 1 then returns 1, since
// Force counts a present member.
int MergeUserObject(KivoHallaLargeRoomCache::Attendee& attendee, const KivoJsonParser& json) {
    int count = 0;
    const std::string name =
        json.HasMember("nick_name") ? static_cast<std::string>(json["nick_name"]) : std::string();
    if (name != attendee.nick_name) {
        attendee.nick_name = name;
        ++count;
    }
    const int role = json.HasMember("role") ? static_cast<int>(json["role"]) : 1;
    if (role != attendee.role) {
        attendee.role = role;
        ++count;
    }
    Force(json, "camera", 1, attendee.camera, count);
    Force(json, "mic", 1, attendee.mic, count);
    Force(json, "wait", 1, attendee.wait, count);
    Force(json, "can_share", 1, attendee.can_share, count);
    Force(json, "can_draw", 1, attendee.can_draw, count);
    Force(json, "onstage_state", 1, attendee.onstage_state, count);
    // Force deduces T from both the fallback and the field, so a plain 0 (an int) would not
    // compile against this int64_t field.
    Force(json, "onstage_timestamp", int64_t{0}, attendee.onstage_timestamp, count);
    Force(json, "allow_chat", 1, attendee.allow_chat, count);
    return count;
}

VariantMap TransRoomToMap(const KivoHallaLargeRoomCache::Room& room) {
    VariantMap map;
    // uint64_t is a different built-in type from platform to platform (unsigned long on 64-bit
    // Linux); the cast fixes the type handed to the map.
    map["room_id"] = static_cast<unsigned long long>(room.room_id);
    map["room_mode"] = room.room_mode;
    map["allow_turn_on_mic"] = room.allow_turn_on_mic;
    map["allow_turn_on_camera"] = room.allow_turn_on_camera;
    map["allow_chat"] = room.allow_chat;
    map["allow_raise_hand"] = room.allow_raise_hand;
    map["wait"] = room.wait;
    map["camera"] = room.camera;
    map["mic"] = room.mic;
    map["sync_video_layout"] = room.sync_video_layout;
    map["video_layout_type"] = room.video_layout_type;
    map["speaker_uid"] = static_cast<long long>(room.speaker_uid);
    map["locked"] = room.locked;
    map["status"] = room.status;
    map["status_ch_time"] = static_cast<long long>(room.status_ch_time);
    return map;
}

VariantMap TransAttendeeToMap(const KivoHallaLargeRoomCache::Attendee& attendee) {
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
    map["onstage_timestamp"] = static_cast<long long>(attendee.onstage_timestamp);
    map["onstage_state"] = attendee.onstage_state;
    map["allow_chat"] = attendee.allow_chat;
    return map;
}

// Whole values are compared, not bits: 34 (32 + 2) gives 1, as do 0 and 1.
int RoleToType(int role) {
    switch (role) {
        case 32:
            return 2;
        case 4:
            return 3;
        case 2:
            return 4;
        default:
            return 1;
    }
}

}  // namespace KIVO
