// The room status, as far as the application services read it.
#pragma once

#include <QObject>

class ITRoomStatusService {
  public:
    // 1 video mode, 2 sharing mode.
    virtual int roomMode() const = 0;

  protected:
    ~ITRoomStatusService() = default;
};

Q_DECLARE_INTERFACE(ITRoomStatusService, "Sorvel.ITRoomStatusService")
