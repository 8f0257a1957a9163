/*
 * Writes the ID given to setRoomId() as its only entry; without that call the text is empty.
 */
#include "platform/sdk_engine/room/kivo_room_end_request.h"

namespace KivoGateway {

RoomEndRequest::RoomEndRequest(RequestCommandKey key) : IKivoGatewayRequest(key) {}

QVariantMap RoomEndRequest::toVariantMap() const {
    return {{"room_id", m_roomId}};
}

}  // namespace KivoGateway
