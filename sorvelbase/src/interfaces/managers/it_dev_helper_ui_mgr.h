// The developers' links window of the room, an in-meeting manager
// ("Sorvel.ITDevHelperUIMgr"). Main thread.
#pragma once

#include <QObject>

class ITDevHelperUIMgr {
  public:
    virtual ~ITDevHelperUIMgr() = default;
    // Shows the window; nothing while it is visible.
    virtual void showDevHelperWindow() = 0;
};

Q_DECLARE_INTERFACE(ITDevHelperUIMgr, "Sorvel.ITDevHelperUIMgr")
