// The in-room cloud-disk window, an in-meeting manager
// ("Sorvel.ITCloudDiskUIMgr"): one tab per disk area, built hidden on the
// first createView and kept until the room is left or the window is
// destroyed. Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITCloudDiskUIMgr {
  public:
    virtual ~ITCloudDiskUIMgr() = default;
    // Made on first use.
    virtual QWidget* createView() = 0;
    // Null before createView and after the window was destroyed.
    virtual QWidget* getView() = 0;
    // Checks the first tab (the personal disk) once the window exists.
    virtual void resetToPersonalDisk() = 0;
};

Q_DECLARE_INTERFACE(ITCloudDiskUIMgr, "Sorvel.ITCloudDiskUIMgr")
