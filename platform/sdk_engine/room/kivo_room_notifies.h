// The engine room's notifications (1301 to 1304) as the gateway sends them:
// KivoGateway::RoomNotifyBase (temporarily broken, reconnected: nothing but
// the room), RoomKickOutNotify and RoomDisconnectNotify. Parsing as
// IKivoGatewayNotify (kivo_gateway_notify.h); "room_id" may be a text or a
// number, and is empty when absent. Value types; any thread.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_notify.h"

namespace KivoGateway {

class RoomNotifyBase : public IKivoGatewayNotify {
  public:
    QString roomId() const { return m_roomId; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    QString m_roomId;
};

class RoomKickOutNotify : public RoomNotifyBase {
  public:
    // The numbers are the server's; any value may arrive and is passed on.
    enum KickOutReason : int {
        kKickOutReasonNone = 0,
        kKickOutReasonLoginElsewhere = 101,
        kKickOutReasonRemovedByService = 102,
        kKickOutReasonRoomFull = 103,
        kKickOutReasonTokenExpired = 104,
        kKickOutReasonOtherDevice = 105,
        kKickOutReasonRoomEnded = 201,
        kKickOutReasonRemoved = 301,
    };

    // "reason" (required).
    KickOutReason kickOutReason() const { return m_reason; }
    // "custom_msg"; empty when absent.
    QString message() const { return m_message; }
    // "operator_uid" and "operator_name"; 0 and empty when absent.
    qint64 operatorUserId() const { return m_operatorUserId; }
    QString operatorName() const { return m_operatorName; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    KickOutReason m_reason = kKickOutReasonNone;
    QString m_message;
    qint64 m_operatorUserId = 0;
    QString m_operatorName;
};

class RoomDisconnectNotify : public RoomNotifyBase {
  public:
    // "error_code" of the engine (required).
    int strataErrorCode() const { return m_strataErrorCode; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    int m_strataErrorCode = 0;
};

}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::RoomKickOutNotify::KickOutReason)
