// The zoom of the pages that show another member's screen share
// ("Sorvel.ITSharingScreenUIMgr") and auxiliary camera
// ("Sorvel.ITAuxiliaryCameraUIMgr"), in-meeting managers. Signal of the
// screen-share one, reached by signature: viewScaleFactorChanged(qreal).
// Main thread.
#pragma once

#include <QObject>

class ITSharingScreenUIMgr {
  public:
    virtual ~ITSharingScreenUIMgr() = default;
    // 1 without a page.
    virtual double scaleFactor() const = 0;
    virtual void setScaleFactor(double factor) = 0;
};

class ITAuxiliaryCameraUIMgr {
  public:
    virtual ~ITAuxiliaryCameraUIMgr() = default;
    virtual double scaleFactor() const = 0;
    virtual void setScaleFactor(double factor) = 0;
};

Q_DECLARE_INTERFACE(ITSharingScreenUIMgr, "Sorvel.ITSharingScreenUIMgr")
Q_DECLARE_INTERFACE(ITAuxiliaryCameraUIMgr, "Sorvel.ITAuxiliaryCameraUIMgr")
