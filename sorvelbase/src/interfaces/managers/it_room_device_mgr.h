// The room device manager, an in-meeting manager with no operations: it keeps
// the local camera and microphone in line with the current member's flags.
#pragma once

#include <QObject>

class ITRoomDeviceMgr {
  public:
    virtual ~ITRoomDeviceMgr() = default;
};

Q_DECLARE_INTERFACE(ITRoomDeviceMgr, "Sorvel.ITRoomDeviceMgr")
