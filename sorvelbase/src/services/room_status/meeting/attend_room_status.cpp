#include "services/room_status/meeting/attend_room_status.h"

#include "entry/attend_response_reader.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_fields.h"

namespace sorvel {
namespace services {
namespace {

class AttendRoomFields : public KivoGateway::Meeting::RoomInfoFields {
  public:
    bool read(const QVariantMap& room) { return readRoomFields(room); }
};

}  // namespace

bool readAttendRoomStatus(const QVariant& attendResponse, AttendRoomStatus* out) {
    const auto response = attendResponse.value<TAttendResponsePointer>();
    AttendRoomFields room;
    if (!response || !response->isValid() || !room.read(response->params().value(QStringLiteral("room")).toMap()))
        return false;
    out->cameraEnabled = room.cameraEnabled();
    out->micEnabled = room.micEnabled();
    out->allowTurnOnMic = room.allowTurnOnMic();
    out->allowTurnOnCamera = room.allowTurnOnCamera();
    out->allowChat = room.allowChat();
    out->roomMode = room.roomMode();
    out->videoLayoutType = room.videoLayoutType();
    out->syncVideoLayout = room.syncVideoLayout();
    return true;
}

}  // namespace services
}  // namespace sorvel
