// The in-room cloud-disk window, an in-meeting manager
// ("Sorvel.ITCloudDiskUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITCloudDiskUIMgr {
  public:
    virtual ~ITCloudDiskUIMgr() = default;
    // Made on first use.
    virtual QWidget* createView() = 0;
    // Null before createView or once the window is destroyed.
    virtual QWidget* getView() = 0;
    // Checks the personal disk's tab; nothing before createView.
    virtual void resetToPersonalDisk() = 0;
};

Q_DECLARE_INTERFACE(ITCloudDiskUIMgr, "Sorvel.ITCloudDiskUIMgr")
