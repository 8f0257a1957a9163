// KivoGateway::RoomAttendRequest: the room login at the room service
// ("/room/attend"). It carries the user's SDK token: a secret, blanked in the
// gateway manager's log and never logged by callers.
#pragma once

#include <QString>

#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {

class RoomAttendRequest : public IKivoGatewayRequest {
  public:
    RoomAttendRequest();
    RoomAttendRequest(quint64 productId,
                      quint64 appId,
                      const QString& token,
                      const QString& roomId,
                      quint64 userId,
                      const QString& userName,
                      int role,
                      int attendType);

    quint64 productId() const { return m_productId; }
    quint64 appId() const { return m_appId; }
    QString token() const { return m_token; }
    QString roomId() const { return m_roomId; }
    quint64 userId() const { return m_userId; }
    QString userName() const { return m_userName; }
    int role() const { return m_role; }
    int attendType() const { return m_attendType; }

    // "pid", "app_id", "sdk_token", "room_id", "uid", "nick_name", "role",
    // "attend_type".
    QVariantMap toVariantMap() const override;

  private:
    quint64 m_productId = 0;
    quint64 m_appId = 0;
    QString m_token;
    QString m_roomId;
    quint64 m_userId = 0;
    QString m_userName;
    int m_role = 0;
    int m_attendType = 1;
};

}  // namespace KivoGateway
