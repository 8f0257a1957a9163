// KivoGateway::RoomGetServerRoomIdRequest (505) and its reply: the ID under
// which the room service knows the current room. The reply's data is
// {"server_room_id": text}.
#pragma once

#include <QString>

#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/kivo_gateway_response.h"

namespace KivoGateway {

class RoomGetServerRoomIdRequest : public KivoGatewayEmptyRequest {
  public:
    RoomGetServerRoomIdRequest() : KivoGatewayEmptyRequest(kRequestRoomGetServerRoomId) {}
};

class RoomGetServerRoomIdResponse : public IKivoGatewayResponse {
  public:
    QString serverRoomId() const { return m_serverRoomId; }

  protected:
    // Invalid without a text "server_room_id".
    bool readParams(const QVariantMap& params) override;

  private:
    QString m_serverRoomId;
};

}  // namespace KivoGateway
