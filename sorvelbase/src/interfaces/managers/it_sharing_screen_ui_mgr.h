// The zoom of the pages that show another member's screen share
// ("Sorvel.ITSharingScreenUIMgr") and auxiliary camera
// ("Sorvel.ITAuxiliaryCameraUIMgr"), in-meeting managers. Signal of the
// screen-share one, reached by signature: viewScaleFactorChanged(qreal).
// Main thread.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class ITSharingScreenUIMgr {
  public:
    virtual ~ITSharingScreenUIMgr() = default;
    // The page, built on the first call; the manager does not own it.
    virtual QWidget* createView() = 0;
    // Null before createView and once the page is gone.
    virtual QWidget* getView() const = 0;
    // These do nothing without a page.
    virtual void setWatermark(const QString& text) = 0;
    virtual void setScaleFactor(double factor) = 0;
    // 1 without a page.
    virtual double scaleFactor() const = 0;
    virtual void enableVideoRender(bool on) = 0;
    // Follows the current screen share's source; the sharer sees only the
    // background.
    virtual void update() = 0;
};

// The same page for a shared auxiliary camera; its signal, reached by
// signature, is viewScaleFactorChanged(double). The manager disposes of a
// page still alive when it goes.
class ITAuxiliaryCameraUIMgr {
  public:
    virtual ~ITAuxiliaryCameraUIMgr() = default;
    virtual QWidget* createView() = 0;
    virtual QWidget* getView() const = 0;
    // These do nothing without a page.
    virtual void setWatermark(const QString& text) = 0;
    virtual void setScaleFactor(double factor) = 0;
    // 1 without a page.
    virtual double scaleFactor() const = 0;
    // Follows the camera share's source; when the room's current share,
    // whatever its kind, is the local member's own, rendering goes off.
    virtual void update() = 0;
};

Q_DECLARE_INTERFACE(ITSharingScreenUIMgr, "Sorvel.ITSharingScreenUIMgr")
Q_DECLARE_INTERFACE(ITAuxiliaryCameraUIMgr, "Sorvel.ITAuxiliaryCameraUIMgr")
