// The waiting-for-sharing view of a large class with its count-down to the
// class start (in-meeting context, "Sorvel.ITLargeWaitUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITLargeWaitUIMgr {
  public:
    virtual ~ITLargeWaitUIMgr() = default;

    // Made once, without parent (the sharing page embeds it); null while
    // the component that makes the view is absent.
    virtual QWidget* createView() = 0;
    virtual QWidget* getView() const = 0;
};

Q_DECLARE_INTERFACE(ITLargeWaitUIMgr, "Sorvel.ITLargeWaitUIMgr")
