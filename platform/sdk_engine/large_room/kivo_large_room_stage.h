// The stage traffic of a large class: the invitation record, the requests
// that invite (806), answer an invitation (807) and take a member off stage
// (808), and the notifications of an invitation received (1604) and of an
// invitation answered (1605).
//
// Wire form of the invitation: "uid" (who invited), "nick_name", "time" (ms
// since the epoch) and "expiry" (ms the invitation stays open). In 1604 the
// "uid" is required, the rest optional; in 1605 "operator_uid" is required,
// "operator_name" optional. The answer "response" is the gateway's 2 (agree)
// or 1. Value types; main thread.
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_requests.h"

namespace KivoGateway {
namespace Room {

struct OnStageInviteParam {
    quint64 userId = 0;
    QString name;
    QDateTime time;
    qint64 expiry = 0;  // ms

    // "invite param, user id:%1, name:%2, time:%3, expiry:%4", for logs.
    QString toString() const;
};

}  // namespace Room

namespace LargeRoom {

// 806 and 808 carry only the member ("target_uid").
class InviteOnStageRequest : public TargetUserRequest {
  public:
    explicit InviteOnStageRequest(qint64 userId)
        : TargetUserRequest(kRequestLargeRoomInviteOnStage) {
        setUID(userId);
    }
};

class AskLeaveStageRequest : public TargetUserRequest {
  public:
    explicit AskLeaveStageRequest(qint64 userId)
        : TargetUserRequest(kRequestLargeRoomAskLeaveStage) {
        setUID(userId);
    }
};

class ResponseOnStageRequest : public IKivoGatewayRequest {
  public:
    ResponseOnStageRequest() : IKivoGatewayRequest(kRequestLargeRoomResponseOnStageInvite) {}
    void setResponse(bool agree) { m_agree = agree; }
    void setInviteParam(const Room::OnStageInviteParam& param) { m_param = param; }
    QVariantMap toVariantMap() const override;

  private:
    bool m_agree = false;
    Room::OnStageInviteParam m_param;
};

class OnStageOperatorNotify : public IKivoGatewayNotify {
  public:
    const Room::OnStageInviteParam& param() const { return m_param; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    Room::OnStageInviteParam m_param;
};

class OnStageRespondNotify : public IKivoGatewayNotify {
  public:
    qint64 operatorUserId() const { return m_operatorUserId; }
    QString operatorName() const { return m_operatorName; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    qint64 m_operatorUserId = 0;
    QString m_operatorName;
};

}  // namespace LargeRoom
}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::Room::OnStageInviteParam)
