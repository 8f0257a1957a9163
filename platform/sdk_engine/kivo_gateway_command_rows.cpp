#include "platform/sdk_engine/kivo_gateway_command_rows.h"

#include "platform/sdk_engine/meeting_room/kivo_meeting_get_room_info_response.h"

namespace KivoGateway {

// One row per command, grouped by area; the parameter keys are the members
// the gateway and data-centre modules read.
void addBuiltInRows(CommandTable& table) {
    // Meeting room status.
    table.add(kRequestMeetingGetRoomInfo,
              {"/{family}/get_room_info", {}, responseOf<Meeting::GetRoomInfoResponse>()});
    table.add(kRequestMeetingSetRoomInfo,
              {"/{family}/set_room_info",
               {"type", "mic", "allow_turn_on_mic", "camera", "allow_turn_on_camera", "allow_chat",
                "locked", "room_mode", "video_layout_type", "speaker_uid", "sync_video_layout"},
               {}});

    // Large class.
    table.add(kRequestLargeRoomUpdateStream,
              {"/large_room/update_stream", {"stream_id", "stream_type", "operate_type"}, {}});
}

}  // namespace KivoGateway
