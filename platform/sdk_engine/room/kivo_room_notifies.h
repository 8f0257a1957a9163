// The engine room's notifications as the gateway sends them
// ({"data":{...}}): KivoGateway::RoomNotifyBase (temporarily broken,
// reconnected: only the room), RoomKickOutNotify and RoomDisconnectNotify.
//
// fromNotify(json) is true when the text is an object with a "data" object
// and the class's required members are usable; then the accessors hold the
// values, otherwise they hold their defaults. Value types; any thread.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace KivoGateway {

class RoomNotifyBase {
  public:
    RoomNotifyBase();
    virtual ~RoomNotifyBase();

    bool fromNotify(const QString& json);

    // "room_id", text or number; empty when absent.
    QString roomId() const { return m_roomId; }

  protected:
    // Reads the class's own members of "data"; false refuses the text.
    virtual bool readData(const QVariantMap& data);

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
    quint64 operatorUserId() const { return m_operatorUserId; }
    QString operatorName() const { return m_operatorName; }

  protected:
    bool readData(const QVariantMap& data) override;

  private:
    KickOutReason m_reason = kKickOutReasonNone;
    QString m_message;
    quint64 m_operatorUserId = 0;
    QString m_operatorName;
};

class RoomDisconnectNotify : public RoomNotifyBase {
  public:
    // "error_code" of the engine (required).
    int strataErrorCode() const { return m_strataErrorCode; }

  protected:
    bool readData(const QVariantMap& data) override;

  private:
    int m_strataErrorCode = 0;
};

}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::RoomKickOutNotify::KickOutReason)
