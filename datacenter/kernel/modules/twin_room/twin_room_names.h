// What tells the two room modules built from TwinRoomModule apart: their API
// prefix, task and serializer names, log texts and the few request and
// default differences. One constant instance per module.
#pragma once

#include "datacenter/kernel/core/kivo_room_service_hooks.h"

namespace KIVO {

struct TwinRoomNames {
    RoomModule module;           // as the room-service hooks name it
    const char* prefix;          // "/meeting_room": API names, request paths, notifications
    const char* heartbeat_task;  // the heartbeat task; also the heartbeat reply's log tag
    const char* user_list_serializer;
    const char* user_status_serializer;
    const char* room_status_serializer;
    const char* trans_log;  // the refused-transition line
    const char* log_name;   // begins the login and heartbeat lines
    const char* login_room_tag;
    const char* invite_open_tag;
    const char* respond_invite_tag;
    // The meeting type on which a returning network sends a heartbeat at once.
    int network_heartbeat_meeting_type;
    // "can_draw" of every attendee record the module creates.
    int default_can_draw;
    // The login, heartbeat and attendee-list requests carry only "uid",
    // "meeting_id" and "room_id" of the common fields.
    bool slim_session_requests;
};

}  // namespace KIVO
