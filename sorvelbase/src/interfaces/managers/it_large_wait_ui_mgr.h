// The large class's waiting-for-sharing view with the count-down to the
// class start, an in-meeting manager ("Sorvel.ITLargeWaitUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITLargeWaitUIMgr {
  public:
    virtual ~ITLargeWaitUIMgr() = default;
    // Made on first call; whoever embeds it owns it.
    virtual QWidget* createView() = 0;
    // The living view, or null; never creates.
    virtual QWidget* getView() const = 0;
};

Q_DECLARE_INTERFACE(ITLargeWaitUIMgr, "Sorvel.ITLargeWaitUIMgr")
