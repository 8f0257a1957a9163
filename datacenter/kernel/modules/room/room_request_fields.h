// The fields a room request job adds to the caller's parameters, read from
// the settings store and the library singleton once per call.
//
// Call on the main task "halladc_mt" (the request job), so the values of one
// request are not interleaved with another job's writes. Without the
// singleton or its settings the map is empty.
#pragma once

#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

struct RoomFieldOptions {
    bool nick_name = false;  // "nick_name": the user's name, "" when none
    bool tmp_uid = false;    // "tmp_uid": the user id as text
    // "room_id" as the signed 64-bit number of the conference id's leading
    // digits, and no "meeting_id" (the assistants list).
    bool numeric_room_id = false;
};

// "secret_id", "app_id", "verify_type", "sdk_token" (only when set),
// "device_id", "pid", "uid", "meeting_id" and "room_id" (the current
// conference id), plus what `options` asks for.
VariantMap RoomCommonFields(const RoomFieldOptions& options = RoomFieldOptions());

// strtoll-style: leading blanks and a sign, then the leading digits; 0 when
// there are none, clamped to the 64-bit range.
long long RoomIdNumber(const std::string& conference_id);

}  // namespace KIVO
