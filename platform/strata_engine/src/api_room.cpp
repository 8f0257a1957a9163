// Exported: rooms and room messages.
#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/messages.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/text.h"

using namespace kivo::strata;

namespace {

std::string RoomConfigJson(const kivo_room_config* config) {
    if (!config) {
        return "null";
    }
    return JsonObject()
        .Int("max_member_count", config->max_member_count)
        .Int("is_user_status_notify", config->is_user_status_notify)
        .Str("token", FieldText(config->token).empty() ? "" : "***")
        .Text();
}

}  // namespace

extern "C" {

int kivo_strata_login_room(const char* room_id, kivo_user user, kivo_room_config* config) {
    KIVO_STRATA_CALL(ArgList().Text(room_id).User(user).Raw(RoomConfigJson(config)));
    return LoginRoom(room_id, user, config);
}

int kivo_strata_login_multi_room(const char* room_id, kivo_room_config* config) {
    KIVO_STRATA_CALL(ArgList().Text(room_id).Raw(RoomConfigJson(config)));
    LogWarning("login_multi_room is not supported: one room at a time");
    return KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_logout_room(const char* room_id) {
    KIVO_STRATA_CALL(ArgList().Text(room_id));
    return LogoutRoom(room_id);
}

int kivo_strata_switch_room(const char* from_room_id,
                            const char* to_room_id,
                            kivo_room_config* config) {
    KIVO_STRATA_CALL(ArgList().Text(from_room_id).Text(to_room_id).Raw(RoomConfigJson(config)));
    kivo_user user;
    const bool in_from_room = WithState([&](EngineState& state) {
        if (!state.room || state.room->room_id != Text(from_room_id)) {
            return false;
        }
        CopyField(user.user_id, state.room->user_id);
        CopyField(user.user_name, state.room->user_name);
        return true;
    });
    if (!in_from_room) {
        return KIVO_ERROR_ROOM_NOT_LOGGED_IN;
    }
    const int result = LogoutRoom(from_room_id);
    return result != 0 ? result : LoginRoom(to_room_id, user, config);
}

int kivo_strata_set_room_extra_info(const char* room_id, const char* key, const char* value) {
    KIVO_STRATA_CALL(ArgList().Text(room_id).Text(key).Text(value));
    return SetRoomExtraInfo(room_id, key, value);
}

int kivo_strata_send_broadcast_message(const char* room_id, const char* message) {
    KIVO_STRATA_CALL(ArgList().Text(room_id).Text(message));
    return SendBroadcast(room_id, message);
}

int kivo_strata_send_barrage_message(const char* room_id, const char* message) {
    KIVO_STRATA_CALL(ArgList().Text(room_id).Text(message));
    return SendBarrage(room_id, message);
}

int kivo_strata_send_custom_command(const char* room_id,
                                    const char* command,
                                    kivo_user* to_user_list,
                                    unsigned int to_user_count) {
    std::string users = "[";
    for (unsigned int i = 0; to_user_list && i < to_user_count && i < 1000; ++i) {
        users += (i ? "," : "") + UserJson(to_user_list[i]);
    }
    users += "]";
    KIVO_STRATA_CALL(ArgList().Text(room_id).Text(command).Raw(users).Int(to_user_count));
    return SendCustomCommand(room_id, command, to_user_list, to_user_count);
}

}  // extern "C"
