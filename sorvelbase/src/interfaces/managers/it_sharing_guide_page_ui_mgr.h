// The sharing area's guide page, shown while nothing is shared (in-meeting
// context, interface ID "Sorvel.ITSharingGuidePageUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITSharingGuidePageUIMgr {
  public:
    virtual ~ITSharingGuidePageUIMgr() = default;
    // The page, made on the first call; the widget tree it is placed in owns it.
    virtual QWidget* createView() = 0;
    // The page or null; never makes it.
    virtual QWidget* getView() const = 0;
    // Offers sharing or waits for it, by the local user's share right now.
    virtual void updateMode() = 0;
};

Q_DECLARE_INTERFACE(ITSharingGuidePageUIMgr, "Sorvel.ITSharingGuidePageUIMgr")
