// The invitation window of the room (in-meeting context,
// "Sorvel.ITInviteUIMgr"). Signal of the implementation, reached by
// signature: visibleChanged(bool visible). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITInviteUIMgr {
  public:
    virtual ~ITInviteUIMgr() = default;

    // Built once from the room's information; the same window while it lives.
    virtual QWidget* createView() = 0;
    // The living window or null.
    virtual QWidget* getView() const = 0;
    // Shows the window (built if need be) as a dialog of `owner`'s window:
    // modal to it, centred on it, with the focus.
    virtual void showView(QWidget* owner) = 0;
};

Q_DECLARE_INTERFACE(ITInviteUIMgr, "Sorvel.ITInviteUIMgr")
