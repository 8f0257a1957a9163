// TMemberOnStageMgr: the user-facing stage logic of a large class. The host
// invites (refused locally while the class has not started or the stage is
// full); an invited member answers in a dialog whose accept button counts
// the invitation's time down, and the answer reports the time left; members
// leave the stage by the host's, an administrator's or their own confirmed
// request; every stage change is announced as a tooltip, the user's own in
// its own words, and a re-read of the lists tells only what differs from
// what was shown. Requests go through
// the on-stage service. One invitation dialog at a time: a second
// invitation is ignored. Lives from a successful enter to the leave of a
// large class. Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "common/models/member_types.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/logic/stage/stage_states_shown.h"

class TInRoomEvent;
class TInRoomEventCapture;
class TMessageDialog;

namespace sorvel {
namespace inroom {
namespace mgr {

class TMemberOnStageMgr : public QObject, public ITMemberOnStageMgr {
    Q_OBJECT
    Q_INTERFACES(ITMemberOnStageMgr)

  public:
    Q_INVOKABLE explicit TMemberOnStageMgr(QObject* parent = nullptr);
    ~TMemberOnStageMgr() override;

    void inviteOnStage(const QString& userId) override;
    void respondInviteOnStage(bool accept,
                              const KivoGateway::Room::OnStageInviteParam& param) override;
    // Host: others straight away, never himself; administrator: anyone
    // straight away; everyone else: after a confirmation.
    void askLeaveStage(const QString& userId, const QString& userName) override;
    void askSelfLeaveStage() override;
    int onStageUserCount() override;
    int maxOnStageCount() const override;

    // The open invitation dialog, or null.
    TMessageDialog* invitationDialog() const { return m_inviteDialog; }

  public slots:
    void onOnStageInviteNotify(KivoGateway::Room::OnStageInviteParam inviteParam);
    void onOnStageRespondRejectNotify(QString userId, QString userName);
    void onMemberLargeMeetingAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                              TMemberModelSharedPointer member);
    void onMemberListInitFinished(bool success, bool isFromReconnect);
    void onMemberAdded(TMemberModelSharedPointer member);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void closeInvitation();

    void popupAskOthersLeaveStageDialog(const QString& userId, const QString& userName);
    void popupAskSelfLeaveStageDialog(const QString& userId, const QString& userName);
    void doAskLeaveStage(const QString& userId, const QString& userName);
    void announceStage(const TMemberModel& member);

    QPointer<TMessageDialog> m_inviteDialog;
    StageStatesShown m_stagesShown;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
