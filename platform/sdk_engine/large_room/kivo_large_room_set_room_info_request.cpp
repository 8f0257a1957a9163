#include "platform/sdk_engine/large_room/kivo_large_room_set_room_info_request.h"

namespace KivoGateway {
namespace LargeRoom {

SetRoomInfoRequest::SetRoomInfoRequest(Room::RoomStatusType type)
    : Meeting::SetRoomInfoRequest(type) {
    setCommandKey(kRequestLargeRoomSetRoomInfo);
}

void SetRoomInfoRequest::setRoomStatus(int status) {
    m_own.insert(QStringLiteral("status"), status);
}

QVariantMap SetRoomInfoRequest::toVariantMap() const {
    QVariantMap map = Meeting::SetRoomInfoRequest::toVariantMap();
    map.insert(m_own);
    return map;
}

}  // namespace LargeRoom
}  // namespace KivoGateway
