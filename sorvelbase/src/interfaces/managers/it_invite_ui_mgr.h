// The invitation window of the room, an in-meeting manager
// ("Sorvel.ITInviteUIMgr"). Signal of the implementation, reached by
// signature: visibleChanged(bool visible). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITInviteUIMgr {
  public:
    virtual ~ITInviteUIMgr() = default;
    // Built on first call from the room's information; the manager owns it.
    virtual QWidget* createView() = 0;
    // The living window, or null; never builds.
    virtual QWidget* getView() const = 0;
};

Q_DECLARE_INTERFACE(ITInviteUIMgr, "Sorvel.ITInviteUIMgr")
