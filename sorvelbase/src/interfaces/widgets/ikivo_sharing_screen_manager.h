// The state machine of the local screen share: target choice, the
// create-share request, capture and the toolbars while sharing. Made new by
// the entry's neighbours (createSharingScreenManager) for the screen share
// manager, which owns it through asObject() and deletes it when the room
// ends. Main thread.
//
// asObject() emits:
//   roomWindowVisibleRequested(bool visible)  hide or show the room windows;
//   playParamChanaged()                       the capture parameters changed;
//   showTipDialog(const QString& text)        show a tip in an OK dialog;
//   stopScreenShare()                         the local share must stop.
#pragma once

#include <functional>

#include <QObject>
#include <QRect>
#include <QSharedPointer>
#include <QString>

#include "engine/kivo_strata_define.h"
#include "interfaces/gateway/room_kick_out_notify.h"

class QScreen;
class TMemberModel;

class IKivoSharingScreenManager {
  public:
    virtual ~IKivoSharingScreenManager() = default;

    virtual QObject* asObject() = 0;
    // Follows the desktop's screen count and sizes.
    virtual void initialize() = 0;
    // Drops both getters and asks for the not-shared state.
    virtual void uninitialize() = 0;
    // The on-screen geometry of the sharing scene.
    virtual void setSharingSceneEffectiveGeometryGetter(std::function<QRect()> getter) = 0;
    // The screen that shows the sharing area.
    virtual void setCurrentSharingScreenGetter(std::function<QScreen*()> getter) = 0;
    virtual KIVO::STRATA::KivoVideoConfig getPlayParam() const = 0;
    // The start of a local share: the target choice.
    virtual void onTryStartScreenSharing() = 0;
    // False: the room shows video only, the share falls back to it.
    virtual void onSharingStateChanged(bool sharing) = 0;
    // A screen share of `userID` (`member` may be null) ended.
    virtual void onScreenSharingEndup(QSharedPointer<TMemberModel> member,
                                      const QString& userID) = 0;
    // Someone else ended the user's own share.
    virtual void onSelfScreenSharingEndupByRemote() = 0;
    virtual void onRoomDisconnect(int error, bool temporary) = 0;
    virtual void onRoomReconnect(int error) = 0;
    // The room was entered (again, after its loss).
    virtual void onRoomEntered() {}
    virtual void onRoomKickout(int error,
                               KivoGateway::RoomKickOutNotify::KickOutReason reason) = 0;
};

Q_DECLARE_INTERFACE(IKivoSharingScreenManager, "Sorvel.IKivoSharingScreenManager")
