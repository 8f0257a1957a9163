// The recording indicator of the room window's title bar, an in-meeting
// manager ("Sorvel.ITRecordUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITRecordUIMgr {
  public:
    virtual ~ITRecordUIMgr() = default;
    // Made on first request; the window that embeds it owns it.
    virtual QWidget* createView() = 0;
    // The living view, or null; never builds.
    virtual QWidget* getView() const = 0;
};

Q_DECLARE_INTERFACE(ITRecordUIMgr, "Sorvel.ITRecordUIMgr")
