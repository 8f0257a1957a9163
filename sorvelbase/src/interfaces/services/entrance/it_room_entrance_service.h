// The room-entrance service of the services context, as far as the module
// entry and the export layer call it. Its results come back as Qt signals
// reached by signature through the services context:
//   attendResult(int, const QVariant&), reAttendResult(int, const QVariant&),
//   waitingStateChanged(bool), enterRoomResult(int), leaveResult(int), willLeave(),
//   endResult(int), disconnected(int, bool), reconnected(int),
//   kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString),
//   strataEngineEnableChanged(bool) (true once it created the audio/video
//   engine, false once it destroyed it).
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
    // The attend record. Texts empty, numbers 0, attend type 1 by default.
    struct EnterRoomParam {
        QString roomId;
        qint64 userId = 0;
        QString userName;
        int role = 0;
        QString token;
        qint64 productId = 0;
        qint64 appId = 0;
        int attendType = 1;  // 2 marks a re-attend
        QString parameterText1;
        QString parameterText2;
        qint64 parameterNumber1 = 0;
        qint64 parameterNumber2 = 0;
        QString parameterText3;
        bool flag = false;
        int extra = 0;
    };

    virtual void setInitConfig(long appId) = 0;
    virtual void setCurrentUserIsLoggedIn(bool loggedIn) = 0;
    virtual void attend(const EnterRoomParam& param) = 0;
    virtual void leave() = 0;
    virtual void end() = 0;
    // True from a successful enter-room result until leave().
    virtual bool isInRoom() const = 0;
    // True from a successful attend until leave().
    virtual bool isAttended() const = 0;
    // The last attend's configuration; a default record before the first.
    virtual const RoomConfig& roomConfig() const = 0;
    // The room's stream secret (empty when it has none). A secret: it goes
    // to the engine and is never logged.
    virtual QString streamSecretKey() const = 0;
    // The engine handler objects: created with the service, kept for its
    // whole life and installed on every engine it creates.
    virtual std::shared_ptr<TStrataEventHandler> strataEventHandler() const = 0;
    virtual std::shared_ptr<TCustomVideoRenderDataHandler> customVideoRenderDataHandler() const = 0;
    virtual std::shared_ptr<TCustomVideoCaptureHandler> customVideoCaptureHandler() const = 0;

  protected:
    ~ITRoomEntranceService() = default;
};

Q_DECLARE_INTERFACE(ITRoomEntranceService, "Sorvel.ITRoomEntranceService")
