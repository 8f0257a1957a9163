// The media-file page of the sharing area (in-meeting context, interface ID
// "Sorvel.ITShareMediaUIMgr"): builds the page, gives the sharer the media
// share manager's player controls and shows the others the sharer's play
// state and position. The page is not the manager's: it closes itself or
// goes with the sharing area; without one every operation but createView is
// a no-op. Main thread.
#pragma once

#include <QObject>
#include <QString>

#include "common/models/share_model.h"

class QWidget;

class ITShareMediaUIMgr {
  public:
    virtual ~ITShareMediaUIMgr() = default;

    // The page, built on the first call.
    virtual QWidget* createView() = 0;
    // Null before createView and once the page is gone.
    virtual QWidget* getView() const = 0;
    // Ignored by a page built without watermark.
    virtual void setWatermark(const QString& text) = 0;
    virtual void enableOperate(bool enabled) = 0;
    // Takes the media share manager's current share: its source, the
    // waiting text naming the sharer and, for the sharer only, the controls.
    virtual void update() = 0;
    virtual void syncVideoPlayState(TShareModel::VideoPlayState state) = 0;
    virtual void setProgressMaxValue(quint64 seconds) = 0;
    virtual void setProgressSliderValue(quint64 seconds) = 0;
};

Q_DECLARE_INTERFACE(ITShareMediaUIMgr, "Sorvel.ITShareMediaUIMgr")
