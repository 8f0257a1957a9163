// The large class's status (services context, found only under
// "Sorvel.IITLargeRoomStatusService", with a doubled I). Signal, reached by
// signature through the context:
//   statusChanged(ITRoomStatusService::RoomStatus, bool isChangedByRemote).
// Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "interfaces/services/status/it_room_status_service.h"

class ITLargeRoomStatusService {
  public:
    // Asks the room to start the class. The status itself changes only when
    // the server reports it; isChangedByRemote is false when the report
    // names the current member as the one who started it.
    virtual void beginClass(const QPointer<QObject>& caller,
                            const std::function<void()>& ok,
                            const std::function<void(int)>& fail) = 0;
    // 1 not started, 2 started.
    virtual ITRoomStatusService::RoomStatus roomStatus() const = 0;
    // The server's time stamp of the last status change; 0 when not known.
    virtual qint64 roomStatusTimeStamp() const = 0;

  protected:
    ~ITLargeRoomStatusService() = default;
};

Q_DECLARE_INTERFACE(ITLargeRoomStatusService, "Sorvel.IITLargeRoomStatusService")
