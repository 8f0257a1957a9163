// KivoGateway::Meeting::GetRoomInfoResponse: the reply of the room-
// information request (401, sent as an empty request): the room record in
// "data" (kivo_meeting_room_fields.h). A record that does not read makes the
// reply invalid. Value type; main thread.
#pragma once

#include "platform/sdk_engine/kivo_gateway_response.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_fields.h"

namespace KivoGateway {
namespace Meeting {

class GetRoomInfoResponse : public IKivoGatewayResponse, public RoomInfoFields {
  protected:
    bool readParams(const QVariantMap& params) override { return readRoomFields(params); }
};

}  // namespace Meeting
}  // namespace KivoGateway
