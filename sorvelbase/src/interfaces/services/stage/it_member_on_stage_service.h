// The stage traffic of a large class (services context,
// "Sorvel.ITMemberOnStageService"). Signals, reached by signature through
// the context:
//   onStageInviteNotify(KivoGateway::Room::OnStageInviteParam) - the local
//     user was invited;
//   onStageRespondRejectNotify(QString fromID, QString fromName) - an invitee
//     answered the local user's invitation.
// Each operation answers true when its request was sent; a member ID that is
// not a decimal number sends nothing. Empty callbacks are skipped. Main
// thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/sdk_engine/large_room/kivo_large_room_stage.h"

class ITMemberOnStageService {
  public:
    using InviteSuccessCallBack = std::function<void()>;
    using InviteFailCallBack = std::function<void(int code)>;

    virtual bool inviteOnStage(const QString& userID,
                               QPointer<QObject> caller,
                               InviteSuccessCallBack ok,
                               InviteFailCallBack fail) = 0;
    // The invitee's answer to `param`, as onStageInviteNotify gave it.
    virtual bool respondOnStageInvite(bool agree,
                                      const KivoGateway::Room::OnStageInviteParam& param,
                                      QPointer<QObject> caller,
                                      InviteSuccessCallBack ok,
                                      InviteFailCallBack fail) = 0;
    virtual bool askLeaveStage(const QString& userID,
                               QPointer<QObject> caller,
                               InviteSuccessCallBack ok,
                               InviteFailCallBack fail) = 0;
    // From the attend response; 1 before it.
    virtual int maxStageCount() const = 0;

  protected:
    ~ITMemberOnStageService() = default;
};

Q_DECLARE_INTERFACE(ITMemberOnStageService, "Sorvel.ITMemberOnStageService")
