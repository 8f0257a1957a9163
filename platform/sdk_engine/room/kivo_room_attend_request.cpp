/*
 * Turns the values of a room login into the keyed map that the gateway request interface asks for.
 * The full constructor stores its arguments and toVariantMap() writes them out without checking
 * any ID or text. The default constructor leaves the header's initial values, so its map carries
 * zero IDs, empty texts and an attend_type of 1.
 */
#include "platform/sdk_engine/room/kivo_room_attend_request.h"

namespace KivoGateway {

RoomAttendRequest::RoomAttendRequest() : IKivoGatewayRequest(kRequestRoomAttend) {}

RoomAttendRequest::RoomAttendRequest(quint64 productId,
                                     quint64 appId,
                                     const QString& token,
                                     const QString& roomId,
                                     quint64 userId,
                                     const QString& userName,
                                     int role,
                                     int attendType)
    : IKivoGatewayRequest(kRequestRoomAttend),
      m_productId(productId),
      m_appId(appId),
      m_token(token),
      m_roomId(roomId),
      m_userId(userId),
      m_userName(userName),
      m_role(role),
      m_attendType(attendType) {}

QVariantMap RoomAttendRequest::toVariantMap() const {
    return {
        {"pid", m_productId},      {"app_id", m_appId},        {"sdk_token", m_token},
        {"room_id", m_roomId},     {"uid", m_userId},          {"nick_name", m_userName},
        {"role", m_role},          {"attend_type", m_attendType},
    };
}

}  // namespace KivoGateway
