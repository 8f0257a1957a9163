// The large class's status, as far as the application services read it.
#pragma once

#include <QObject>

class ITLargeRoomStatusService {
  public:
    // 1 not started, 2 started.
    virtual int roomStatus() const = 0;

  protected:
    ~ITLargeRoomStatusService() = default;
};

Q_DECLARE_INTERFACE(ITLargeRoomStatusService, "Sorvel.IITLargeRoomStatusService")
