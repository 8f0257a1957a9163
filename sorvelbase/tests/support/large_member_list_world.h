// The world of the large class's member list under test: InRoomFixture for
// a large class (room 5) whose member list also answers searches and
// removals when the test says so, the real tooltip manager (TooltipRecorder)
// and the real stage manager over a stage-service double, and doubles of the
// share and chat rights and of the removal dialog, each registered by its
// interface ID; the room service of the core service runs meanwhile (the
// member models read nothing without it). Main thread; one world at a time.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "interfaces/managers/it_chat_authority_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/services/stage/it_member_on_stage_service.h"
#include "common/widgets/message_dialog.h"
#include "managers/in_room/logic/stage/t_member_on_stage_mgr.h"
#include "support/in_room_fixture.h"
#include "support/tooltip_recorder.h"

namespace sorvel_test {

// The fixture's member list plus the large list's own signals, searches kept
// for the test to answer, and removals recorded.
class LargeMemberListDouble : public FakeMemberListService {
    Q_OBJECT

  public:
    // The list's own re-sorts reach the readers as the service's, as in the
    // real service.
    LargeMemberListDouble();
    // A member who leaves also leaves the stage.
    void removeMember(const TMemberModelSharedPointer& member);

    bool searchMember(const QString& keyword,
                      const QPointer<QObject>& caller,
                      MemberListSearchCallback callback) override {
        searches << keyword;
        searchCaller = caller;
        searchAnswer = std::move(callback);
        return searchSent;
    }
    // Answers the last search with the listed members of these IDs, as the
    // service does, only while its caller lives.
    void answerSearch(const QStringList& ids);

    bool removeMember(const QString& memberId,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack&,
                      const MemberListFailCallBack& fail) override {
        removals << memberId;
        removalCaller = caller;
        removalFail = fail;
        return acceptRemovals;
    }

    // `count` ordinary members "<prefix>0" ... in list order.
    void addOrdinary(int count, const QString& prefix = QStringLiteral("m"));
    void announceCount() { emit memberCountChanged(memberCount()); }

    QStringList searches;
    QPointer<QObject> searchCaller;
    MemberListSearchCallback searchAnswer;
    bool searchSent = true;
    QStringList removals;
    QPointer<QObject> removalCaller;
    MemberListFailCallBack removalFail;
    bool acceptRemovals = true;

  signals:
    void memberCountChanged(uint count);
    void listUpdated();
};

// The fixture's room status, recording each change asked as
// "<type>:<value number>".
class RoomStatusRecorder : public FakeRoomStatusService {
    Q_OBJECT

  public:
    void updateRoomStatus(KivoStatusType type,
                          const StatusValue& value,
                          const QPointer<QObject>&,
                          const SuccessCallBack&,
                          const FailCallBack&) override {
        changes << QStringLiteral("%1:%2").arg(int(type)).arg(statusNumber(value));
    }
    QStringList changes;
};

class StageServiceDouble : public QObject, public ITMemberOnStageService {
    Q_OBJECT
    Q_INTERFACES(ITMemberOnStageService)

  public:
    bool inviteOnStage(const QString& userID, QPointer<QObject>, InviteSuccessCallBack, InviteFailCallBack) override {
        invites << userID;
        return true;
    }
    bool respondOnStageInvite(bool,
                              const KivoGateway::Room::OnStageInviteParam&,
                              QPointer<QObject>,
                              InviteSuccessCallBack,
                              InviteFailCallBack) override {
        return true;
    }
    bool askLeaveStage(const QString& userID, QPointer<QObject>, InviteSuccessCallBack, InviteFailCallBack) override {
        leaves << userID;
        return true;
    }
    int maxStageCount() const override { return maxCount; }

    QStringList invites;
    QStringList leaves;
    int maxCount = 4;
};

// Rights changes are recorded as "share:<user>:<0|1>", "draw:…", "chat:…".
class MemberRightsDouble : public QObject, public ITShareAuthorityMgr, public ITChatAuthorityMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareAuthorityMgr ITChatAuthorityMgr)

  public:
    bool canShare(const QString& userId) const override { return sharers.contains(userId); }
    bool canDraw(const QString& userId) const override { return drawers.contains(userId); }
    bool canShare() const override { return false; }
    bool canDraw() const override { return false; }
    void setEnabledShare(const QString& userId, bool enable) override {
        calls << QStringLiteral("share:%1:%2").arg(userId).arg(enable);
    }
    void setEnabledDraw(const QString& userId, bool enable) override {
        calls << QStringLiteral("draw:%1:%2").arg(userId).arg(enable);
    }
    bool canChat(const QString& userId) const override { return !chatBanned.contains(userId); }
    void setEnabledChat(const QString& userId, bool enable) override {
        calls << QStringLiteral("chat:%1:%2").arg(userId).arg(enable);
    }

    QStringList sharers;
    QStringList drawers;
    QStringList chatBanned;
    QStringList calls;
};

// Keeps the removal dialog's text and answer for the test.
class RemovalDialogDouble : public QObject, public ITRoomDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomDialogUIMgr)

  public:
    void showLeaveRoomDialog(ITDialogUIMgr::WindowName,
                             const std::function<void(ITRoomDialogUIMgr::ButtonType)>&) override {}
    void showKickOutUserDialog(ITDialogUIMgr::WindowName,
                               QString text,
                               bool,
                               const std::function<void(bool, bool)>& callback) override {
        texts << text;
        answer = callback;
    }
    void closeLeaveRoomDialog() override {}

    QStringList texts;
    std::function<void(bool, bool)> answer;
};

class LargeMemberListWorld {
  public:
    LargeMemberListWorld();
    ~LargeMemberListWorld();

    // Registers `manager` in the in-meeting context under its interface ID.
    void registerInMeeting(const QString& id, QObject* object);

    InRoomFixture fixture;
    LargeMemberListDouble* members;
    RoomStatusRecorder* roomStatus;
    TooltipRecorder tooltips;
    StageServiceDouble stageService;
    MemberRightsDouble rights;
    RemovalDialogDouble dialogs;
    std::unique_ptr<sorvel::inroom::mgr::TMemberOnStageMgr> stage;

  private:
    QObject m_owner;
};

}  // namespace sorvel_test
