// KivoGateway::Meeting::RoomStatusChangedNotify: the room-status
// notification of a meeting room (1201), {"data":{"type":T,
// "operator_uid":U, room record members...}}. The record members read as in
// kivo_meeting_room_fields.h; "type" is required, "operator_uid" is 0 when
// absent. Value type; main thread.
#pragma once

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_fields.h"
#include "platform/sdk_engine/meeting_room/kivo_room_status_notify_header.h"

namespace KivoGateway {
namespace Meeting {

class RoomStatusChangedNotify : public IKivoGatewayNotify,
                                public Room::RoomStatusNotifyHeader,
                                public RoomInfoFields {
  protected:
    bool readParams(const QVariantMap& data) override;
};

}  // namespace Meeting
}  // namespace KivoGateway
