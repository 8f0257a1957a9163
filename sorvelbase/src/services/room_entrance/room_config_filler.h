// How an attend reply and the attend parameters become the RoomConfig.
//
// fillRoomConfig takes every value the reply carries (a value it lacks keeps
// the record's earlier one), the resolution levels through the two tables,
// then the parameters' cloud-disk number and, where they give them, the
// scheduled start, subject and host name. Pure; any thread.
#pragma once

#include <QSize>

#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/room_config.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"

namespace sorvel {
namespace services {

// A level outside a table gives 480 x 360.
QSize cameraResolutionForLevel(int level);
QSize shareResolutionForLevel(int level);

void fillRoomConfig(const KivoGateway::RoomAttendInfo& info,
                    const ITRoomEntranceService::EnterRoomParam& param,
                    RoomConfig* config);

}  // namespace services
}  // namespace sorvel
