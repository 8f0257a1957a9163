#include "platform/sdk_engine/kivo_gateway_command_rows.h"

#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/sdk_engine/room/kivo_room_server_room_id.h"

namespace KivoGateway {

// One row per command, grouped by area; the parameter keys are the members
// the gateway and data-centre modules read.
void addBuiltInRows(CommandTable& table) {
    // Room: attend, quit, end and the server's room ID.
    table.add(kRequestRoomAttend,
              {"/room/attend",
               {"pid", "app_id", "sdk_token", "room_id", "uid", "nick_name", "role", "attend_type"},
               responseOf<RoomAttendResponse>()});
    table.add(kRequestRoomQuit, {"/room/quit", {}, {}});
    table.add(kRequestRoomEnd, {"/room/end", {"room_id"}, {}});
    table.add(kRequestRoomGetServerRoomId,
              {"/room/get_server_room_id", {}, responseOf<RoomGetServerRoomIdResponse>()});

    // Large class.
    table.add(kRequestLargeRoomUpdateStream,
              {"/large_room/update_stream", {"stream_id", "stream_type", "operate_type"}, {}});
}

}  // namespace KivoGateway
