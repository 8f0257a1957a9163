// Whether the local user is in a room, an in-meeting manager.
#pragma once

#include <QObject>

class ITRoomStatusMgr {
  public:
    virtual ~ITRoomStatusMgr() = default;
    virtual bool inRoom() const = 0;
};

Q_DECLARE_INTERFACE(ITRoomStatusMgr, "Sorvel.ITRoomStatusMgr")
