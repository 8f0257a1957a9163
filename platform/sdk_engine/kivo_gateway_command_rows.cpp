#include "platform/sdk_engine/kivo_gateway_command_rows.h"

namespace KivoGateway {

// One row per command, grouped by area; the parameter keys are the members
// the gateway and data-centre modules read.
void addBuiltInRows(CommandTable& table) {
    // Large class.
    table.add(kRequestLargeRoomUpdateStream,
              {"/large_room/update_stream", {"stream_id", "stream_type", "operate_type"}, {}});
}

}  // namespace KivoGateway
