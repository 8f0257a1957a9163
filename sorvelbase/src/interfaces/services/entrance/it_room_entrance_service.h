// The room-entrance service of the services context: it takes the user into
// a room and out again, and keeps the room's configuration. Its results come
// back as Qt signals reached by signature through the services context:
//   attendResult(int, const QVariant&), reAttendResult(int, const QVariant&),
//   reconnected(int), willLeave(), leaveResult(int), disconnected(int, bool),
//   kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString),
//   willEnd(), endResult(int), enterRoomResult(int), waitingStateChanged(bool),
//   strataEngineEnableChanged(bool) (true once it created the audio/video
//   engine, false once it destroyed it).
// Main thread.
#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "interfaces/services/entrance/room_config.h"

class TStrataEventHandler;
class TCustomVideoRenderDataHandler;
class TCustomVideoCaptureHandler;

class ITRoomEntranceService {
  public:
    // The attend record, as the export layer fills it from the join request
    // and the host's room parameters.
    struct EnterRoomParam {
        QString roomId;
        quint64 userId = 0;
        QString userName;
        int role = 0;
        QString token;  // the SDK token: a secret, never logged
        quint64 productId = 0;
        quint64 appId = 0;
        int attendType = 1;  // 2 marks a re-attend
        QString subject;     // wins over the server's when not empty
        QString hostName;    // wins over the server's when not empty
        qint64 startTimestamp = 0;  // ms; the scheduled start when > 0
        qint64 roomParamValue = 0;
        QString streamSecretKey;  // a secret, never logged
        int cloudDiskParam = 0;
    };

    virtual void setCurrentUserIsLoggedIn(bool loggedIn) = 0;
    // Answers the in-room flag, like isInRoom().
    virtual bool currentUserIsLoggedIn() const = 0;
    // The application ID; only the first non-zero value is kept.
    virtual void setInitConfig(long appId) = 0;
    // True from a successful attend until leave() or end().
    virtual bool isAttend() const = 0;
    // True from a successful room login until leave(), end(), a kick-out or a
    // final disconnection.
    virtual bool isInRoom() const = 0;
    // The last attend's configuration; a default record outside a room.
    virtual const RoomConfig& roomConfig() const = 0;
    virtual void attend(const EnterRoomParam& param) = 0;
    // Attends again with the stored parameters and attend type 2.
    virtual void reAttend() = 0;
    // Each emits its result (0) before it returns.
    virtual void leave() = 0;
    virtual void end() = 0;
    // Leaving the waiting room enters the room.
    virtual void setWaitingState(bool waiting) = 0;
    virtual bool isWaiting() const = 0;
    // The room's stream secret (empty when it has none). A secret: it goes
    // to the engine and is never logged.
    virtual QString streamSecretKey() const = 0;
    // The engine handler objects: created with the service, kept for its
    // whole life and installed on every engine it creates.
    virtual std::shared_ptr<TStrataEventHandler> strataEventHandler() const = 0;
    virtual std::shared_ptr<TCustomVideoRenderDataHandler> customVideoRenderDataHandler() const = 0;
    virtual std::shared_ptr<TCustomVideoCaptureHandler> customVideoCaptureHandler() const = 0;
    // The settings window outside a room lists the devices and previews the
    // camera through an engine: on, the engine is made (with the handlers
    // above) unless one exists; off, the engine made so goes again. Nothing
    // while a room is attended: the room's engine is the room's to end.
    virtual void enableEngineOutsideRoom(bool) {}

  protected:
    virtual ~ITRoomEntranceService() = default;
};

Q_DECLARE_INTERFACE(ITRoomEntranceService, "Sorvel.ITRoomEntranceService")
