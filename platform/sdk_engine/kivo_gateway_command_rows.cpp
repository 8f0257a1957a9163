#include "platform/sdk_engine/kivo_gateway_command_rows.h"

#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"

namespace KivoGateway {

// One row per command, grouped by area; the parameter keys are the members
// the gateway and data-centre modules read.
void addBuiltInRows(CommandTable& table) {
    // Meeting room members.
    table.add(kRequestMeetingGetAttendeeList,
              {"/{family}/get_attendee_list", {}, responseOf<Meeting::GetAttendeeListResponse>()});
    table.add(kRequestMeetingSetUserInfo,
              {"/{family}/set_user_info",
               {"target_uid", "type", "camera", "mic", "can_share", "can_draw", "wait"},
               {}});
    table.add(kRequestMeetingGetUserInfo,
              {"/{family}/get_user_info", {}, responseOf<Meeting::GetUserInfoResponse>()});
    table.add(kRequestMeetingSetAssistant,
              {"/room/set_assistant", {"type", "assistant_id", "assistant_nickname"}, {}});
    table.add(kRequestMeetingKickout, {"/room/kickout", {"target_uid"}, {}});
    for (const char* family : {"/meeting_room", "/edu_1v1_room"}) {
        table.addNotify(QString(family) + "/notify_user_status", kNotifyMeetingUserStatus);
        table.addNotify(QString(family) + "/notify_user_list_status", kNotifyMeetingUserListStatus);
    }

    // Large class.
    table.add(kRequestLargeRoomUpdateStream,
              {"/large_room/update_stream", {"stream_id", "stream_type", "operate_type"}, {}});
}

}  // namespace KivoGateway
