// KivoGateway::LargeRoom::SetRoomInfoRequest (802): the meeting room's
// change request (kivo_meeting_set_room_info_request.h) under the large
// class's key, with the class status. Built with room-status type 0 unless
// told otherwise; setRoomStatusType changes it. Value type.
#pragma once

#include "platform/sdk_engine/meeting_room/kivo_meeting_set_room_info_request.h"

namespace KivoGateway {
namespace LargeRoom {

class SetRoomInfoRequest : public Meeting::SetRoomInfoRequest {
  public:
    explicit SetRoomInfoRequest(Room::RoomStatusType type = Room::kRoomStatusAll);

    void setRoomStatusType(Room::RoomStatusType type) { setStatusType(type); }
    void setRoomStatus(int status);  // "status"

    QVariantMap toVariantMap() const override;

  private:
    QVariantMap m_own;
};

}  // namespace LargeRoom
}  // namespace KivoGateway
