// The meeting room's member changes: SetUserInfoRequest (404) switches one
// state of one member, SetAssistantRequest (406) makes or revokes an
// assistant, KickoutRequest (407) puts a member out of the room. User IDs
// are the room's 64-bit numbers; the switches go on the wire as 1 off, 2 on.
// Value types.
#pragma once

#include <QString>

#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Meeting {

class SetUserInfoRequest : public IKivoGatewayRequest {
  public:
    SetUserInfoRequest(qint64 userId, Room::UserStatusType type);

    qint64 userId() const { return m_userId; }
    Room::UserStatusType type() const { return m_type; }

    // Each setter adds its field; a request normally carries exactly one.
    void setCameraEnabled(bool on) { m_fields.insert(QStringLiteral("camera"), switchOf(on)); }
    void setMicrophoneEnabled(bool on) { m_fields.insert(QStringLiteral("mic"), switchOf(on)); }
    void setShareEnabled(bool on) { m_fields.insert(QStringLiteral("can_share"), switchOf(on)); }
    void setDrawEnabled(bool on) { m_fields.insert(QStringLiteral("can_draw"), switchOf(on)); }
    void setIsWait(bool on) { m_fields.insert(QStringLiteral("wait"), switchOf(on)); }

    // "target_uid", "type" and the fields set.
    QVariantMap toVariantMap() const override;

  private:
    static int switchOf(bool on) { return Room::switchValue(on); }

    qint64 m_userId;
    Room::UserStatusType m_type;
    QVariantMap m_fields;
};

class SetAssistantRequest : public IKivoGatewayRequest {
  public:
    enum Type : int { kMakeAssistant = 0, kRevokeAssistant = 1 };

    SetAssistantRequest();

    void setType(Type type) { m_type = type; }
    Type type() const { return m_type; }
    // The member ID as decimal text.
    void setAssistantID(const QString& id) { m_assistantId = id; }
    QString assistantID() const { return m_assistantId; }
    void setAssistantNickname(const QString& name) { m_nickname = name; }
    QString assistantNickname() const { return m_nickname; }

    // "type", "assistant_id", "assistant_nickname".
    QVariantMap toVariantMap() const override;

  private:
    Type m_type = kMakeAssistant;
    QString m_assistantId;
    QString m_nickname;
};

class KickoutRequest : public IKivoGatewayRequest {
  public:
    KickoutRequest();

    void setUID(qint64 userId) { m_userId = userId; }
    qint64 uid() const { return m_userId; }

    // "target_uid".
    QVariantMap toVariantMap() const override;

  private:
    qint64 m_userId = 0;
};

}  // namespace Meeting
}  // namespace KivoGateway
