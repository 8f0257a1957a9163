// One video tile: shows a video source, with an overlay surface over it.
// Made by the entry's neighbours (createVideoSourcePlayer(parent, surface)).
// Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

class KivoVideoSourceModel;
class QWidget;

class IKivoVideoSourcePlayer {
  public:
    // 1 the whole frame inside the tile, 2 the tile filled and cropped.
    enum FitMode { kFitModeFit = 1, kFitModeFill = 2 };

    virtual ~IKivoVideoSourcePlayer() = default;

    virtual QWidget* asWidget() = 0;
    virtual void enableRadius(bool enable) = 0;
    // An unchanged mode does nothing.
    virtual void setFitMode(FitMode mode) = 0;
    virtual void attach(const QSharedPointer<KivoVideoSourceModel>& source) = 0;
    virtual void dettach() = 0;
    virtual QWidget* surface() const = 0;
    virtual QSharedPointer<KivoVideoSourceModel> attachedSource() const = 0;
    // Whether a paint now would show anything else than the last one did;
    // the render helper repaints only such tiles.
    virtual bool pictureChanged() const { return true; }
    // Whether any of the tile shows on screen now, as the render helper
    // judges it at every tick; the tile's source hears of a change.
    virtual void setOnScreen(bool) {}
};

Q_DECLARE_INTERFACE(IKivoVideoSourcePlayer, "Sorvel.IKivoVideoSourcePlayer")
