// KivoGateway::Meeting::SetRoomInfoRequest (402): changes part of a meeting
// room's status at the room service. Built with the room-status type it
// changes; only the fields set go on the wire, beside "type". Flags travel
// as the service's 2 (on) and 1 (off). Value type.
#pragma once

#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"

namespace KivoGateway {
namespace Meeting {

class SetRoomInfoRequest : public IKivoGatewayRequest {
  public:
    explicit SetRoomInfoRequest(Room::RoomStatusType type);

    Room::RoomStatusType statusType() const { return m_type; }

    void enableMicrophone(bool on);          // "mic"
    void setAllowTurnOnMicrophone(bool on);  // "allow_turn_on_mic"
    void enableCamera(bool on);              // "camera"
    void setAllowTurnOnCamera(bool on);      // "allow_turn_on_camera"
    void setAllowChat(bool on);              // "allow_chat"
    void setRoomLocked(bool on);             // "locked"
    void setRoomMode(int mode);              // "room_mode"
    void setVideoLayoutType(int mode);       // "video_layout_type"
    void setSpeakerUid(qint64 uid);          // "speaker_uid"
    void setSyncVideoLayout(bool on);        // "sync_video_layout"

    QVariantMap toVariantMap() const override;

  protected:
    void setStatusType(Room::RoomStatusType type) { m_type = type; }

  private:
    Room::RoomStatusType m_type;
    QVariantMap m_fields;
};

}  // namespace Meeting
}  // namespace KivoGateway
