// The stage of a large class as the user sees it (in-meeting context,
// "Sorvel.ITMemberOnStageMgr"; absent in other rooms): invitations, their
// answers and leaving the stage, with the tooltips and dialogs that go with
// them. Main thread.
#pragma once

#include <QObject>
#include <QString>

#include "platform/sdk_engine/large_room/kivo_large_room_stage.h"

class ITMemberOnStageMgr {
  public:
    virtual ~ITMemberOnStageMgr() = default;

    // The host invites a member; refused locally while the class has not
    // started or the stage is full.
    virtual void inviteOnStage(const QString& userId) = 0;
    virtual void respondInviteOnStage(bool accept,
                                      const KivoGateway::Room::OnStageInviteParam& param) = 0;
    // What happens depends on the user's role (see the implementation).
    virtual void askLeaveStage(const QString& userId, const QString& userName) = 0;
    virtual void askSelfLeaveStage() = 0;
    virtual int onStageUserCount() = 0;
    virtual int maxOnStageCount() const = 0;
};

Q_DECLARE_INTERFACE(ITMemberOnStageMgr, "Sorvel.ITMemberOnStageMgr")
