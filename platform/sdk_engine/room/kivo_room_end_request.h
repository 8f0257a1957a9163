// KivoGateway::RoomEndRequest (503): ends the room for every member.
#pragma once

#include <QString>

#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {

class RoomEndRequest : public IKivoGatewayRequest {
  public:
    explicit RoomEndRequest(RequestCommandKey key = kRequestRoomEnd);

    QString roomId() const { return m_roomId; }
    void setRoomId(const QString& roomId) { m_roomId = roomId; }

    // "room_id".
    QVariantMap toVariantMap() const override;

  private:
    QString m_roomId;
};

}  // namespace KivoGateway
