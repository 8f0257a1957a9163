// The sharing area's side of a screen share (in-meeting context, interface
// ID "Sorvel.ITShareScreenUIMgr", the same object as "Sorvel.ITShareScreenMgr").
// Signal of the implementation, reached by signature:
//   viewScaleFactorChanged(double): declared for the zoomable window.
// Main thread.
#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

class QGraphicsScene;

class ITShareScreenUIMgr {
  public:
    virtual ~ITShareScreenUIMgr() = default;

    virtual void show(int index) = 0;
    // Kept as a guarded reference: the screen of its first view is the one
    // a local share starts on.
    virtual void updateScene(QGraphicsScene* scene) = 0;
    // The sharing area's on-screen geometry, as the local share reads it.
    virtual void updateViewGeometry(QRectF geometry) = 0;
    virtual void hide() = 0;
    virtual void setWatermark(const QString& text) = 0;
    virtual void setScaleFactor(qreal factor) = 0;
    // 1.0 without a current share or a zoomable window.
    virtual qreal scaleFactor() const = 0;
};

Q_DECLARE_INTERFACE(ITShareScreenUIMgr, "Sorvel.ITShareScreenUIMgr")
