/*
 * Reads the one text of the reply, clearing the previous ID first so that it does not outlive a
 * refused reply.
 */
#include "platform/sdk_engine/room/kivo_room_server_room_id.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {

bool RoomGetServerRoomIdResponse::readParams(const QVariantMap& params) {
    m_serverRoomId.clear();
    return readText(params, "server_room_id", &m_serverRoomId);
}

}  // namespace KivoGateway
