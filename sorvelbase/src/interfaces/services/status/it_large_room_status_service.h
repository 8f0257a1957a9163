// The large class's status (services context, found only under
// "Sorvel.IITLargeRoomStatusService", with a doubled I). Signal, reached by
// signature through the context:
//   statusChanged(ITRoomStatusService::RoomStatus, bool isChangedByRemote).
// Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/status/it_room_status_service.h"

class ITLargeRoomStatusService {
  public:
    // 1 not started, 2 started.
    virtual ITRoomStatusService::RoomStatus roomStatus() const = 0;

  protected:
    ~ITLargeRoomStatusService() = default;
};

Q_DECLARE_INTERFACE(ITLargeRoomStatusService, "Sorvel.IITLargeRoomStatusService")
