// KivoGateway::Room::RoomStatusNotifyHeader: what every room-status
// notification (meeting room 1201, large class 1601) carries beside the room
// record: "type", required, and "operator_uid", 0 when absent. Value type.
#pragma once

#include <QVariantMap>

#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"

namespace KivoGateway {
namespace Room {

class RoomStatusNotifyHeader {
  public:
    RoomStatusType statusType() const { return m_statusType; }
    qint64 operatorUID() const { return m_operatorUid; }

  protected:
    // False when "type" is missing or either member has the wrong type.
    bool readHeader(const QVariantMap& data);

  private:
    RoomStatusType m_statusType = kRoomStatusWhole;
    qint64 m_operatorUid = 0;
};

}  // namespace Room
}  // namespace KivoGateway
