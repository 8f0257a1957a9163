// The room's layout for this client (in-meeting context,
// "sorvl.ITRoomLayoutMgr"): the user's pick, the layout imposed while the
// room synchronises its layout, and the adjustments for share mode, a second
// screen and the own screen share; plus two member choices of the video
// area. Signals, reached by signature through the context:
//   layoutModeChanged(const KivoGateway::Room::LayoutMode&),
//   remoteSyncingStateChanged(bool syncing),
//   seeHimOnlyUserIdChanged(const QString&),
//   localSpeakerIdChanged(const QString&).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"

class ITRoomLayoutMgr {
  public:
    virtual ~ITRoomLayoutMgr() = default;

    virtual KivoGateway::Room::LayoutMode currentLayoutMode() const = 0;
    virtual void setMultiScreenMode(bool multiScreen) = 0;
    virtual void setLayoutModeByUser(const KivoGateway::Room::LayoutMode& mode) = 0;
    virtual void setSyncingStateToRemote(bool syncing) = 0;
    virtual void setSeeHimOnlyId(const QString& id) = 0;
    virtual QString seeHimOnlyId() const = 0;
    virtual void setLocalSpeakerId(const QString& id) = 0;
    virtual QString localSpeakerId() const = 0;
};

Q_DECLARE_INTERFACE(ITRoomLayoutMgr, "sorvl.ITRoomLayoutMgr")
Q_DECLARE_METATYPE(KivoGateway::Room::LayoutMode)
