// The view shown while the user waits to be admitted, an in-meeting manager
// ("Sorvel.ITWaitingViewUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITWaitingViewUIMgr {
  public:
    // 0 for the primary window, 1 for the secondary one.
    enum WaitViewType : int { kWaitViewPrimary = 0, kWaitViewSecondary = 1 };

    virtual ~ITWaitingViewUIMgr() = default;
    virtual QWidget* createView(ITWaitingViewUIMgr::WaitViewType type) = 0;
    // The living view of the type, or null; never creates.
    virtual QWidget* getView(ITWaitingViewUIMgr::WaitViewType type) const = 0;
};

Q_DECLARE_INTERFACE(ITWaitingViewUIMgr, "Sorvel.ITWaitingViewUIMgr")
