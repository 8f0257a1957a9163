// The room's one video seat page and the seat layout mode it shows
// (in-meeting context, "Sorvel.ITVideoSeatUIMgr"). Signals of the
// implementation, reached by signature: selfNetworkQualityBad(),
// remoteNetworkQualityBad(), showTooltips(QString text, bool isErrorStyle),
// updateVisibleVideoSources(). Main thread.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class ITVideoSeatUIMgr {
  public:
    // 1 gallery, 2 speech, 3 side by side, 4 embedded video, 5 data only,
    // 6 screen sharing; any other number is only stored.
    using LayoutMode = int;

    virtual ~ITVideoSeatUIMgr() = default;

    virtual void setLayoutMode(const LayoutMode& mode) = 0;
    virtual LayoutMode layoutMode() const = 0;
    // Applies `mode` and answers the page; null once the page is gone or
    // when the seat component is absent.
    virtual QWidget* getVideoSeatPage(const LayoutMode& mode) = 0;
    // The source kept out of the seats (shown large elsewhere).
    virtual void setSpeechCellId(const QString& id) = 0;
};

Q_DECLARE_INTERFACE(ITVideoSeatUIMgr, "Sorvel.ITVideoSeatUIMgr")
