// TMemberOnStageService: sends the stage requests of a large class (invite
// 806, answer 807, leave 808) and turns the stage notifications (1604, 1605)
// into signals. It holds no stage state: who is on stage lives in the
// members' large-room attributes. The stage size comes from the attend
// response (4000); notifications are followed from a successful enter
// (4002). Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/stage/it_member_on_stage_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"

class TInRoomEvent;

namespace sorvel {
namespace services {

class TMemberOnStageService : public QObject, public ITMemberOnStageService {
    Q_OBJECT
    Q_INTERFACES(ITMemberOnStageService)

  public:
    Q_INVOKABLE explicit TMemberOnStageService(QObject* parent = nullptr);
    ~TMemberOnStageService() override;

    bool inviteOnStage(const QString& userID,
                       QPointer<QObject> caller,
                       InviteSuccessCallBack ok,
                       InviteFailCallBack fail) override;
    bool respondOnStageInvite(bool agree,
                              const KivoGateway::Room::OnStageInviteParam& param,
                              QPointer<QObject> caller,
                              InviteSuccessCallBack ok,
                              InviteFailCallBack fail) override;
    bool askLeaveStage(const QString& userID,
                       QPointer<QObject> caller,
                       InviteSuccessCallBack ok,
                       InviteFailCallBack fail) override;
    int maxStageCount() const override { return m_maxStageCount; }

  signals:
    void onStageInviteNotify(KivoGateway::Room::OnStageInviteParam inviteParam);
    void onStageRespondRejectNotify(QString fromID, QString fromName);

  private slots:
    void onGatewayNotify(int commandKeyInt, const QString& response);

  private:
    void onAttended(TInRoomEvent* event);
    void onEnterRoom(TInRoomEvent* event);

    int m_maxStageCount = 1;
};

}  // namespace services
}  // namespace sorvel
