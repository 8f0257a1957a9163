// A thin scroll bar that floats over one edge of a scroll area instead of
// taking room beside it. It replaces the area's own bar of its orientation
// (switched off), mirrors that bar's range and value both ways, shows while
// the pointer is over the area and turns wheel turns over the area into
// scrolling. A child of its area; main thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QString>

#include "kivo_whiteboard_global.h"

class QAbstractScrollArea;

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoFloatScrollBar : public QScrollBar {
    Q_OBJECT

public:
    // Hidden, range 0 .. 0; an empty name becomes "floatscrollbar".
    KivoFloatScrollBar(Qt::Orientation orientation, QAbstractScrollArea* area,
                       QString objectName = QString());

    // Mirrors the area's own bar of `orientation` and switches that one off.
    void setOrientation(Qt::Orientation orientation);
    void setPosOffset(QPoint offset);
    QPoint posOffset() const { return m_posOffset; }
    // Wheel delta is divided by it; values below 1 are ignored.
    void setScrollSpeedFactor(int factor);
    int scrollSpeedFactor() const { return m_speedFactor; }
    // Enables or disables both this bar and the area's own; disabled, it
    // hides; enabled, it takes its place and shows when shorter than the area.
    void enableScroll(bool enable);

public slots:
    void onParentScrollBarRangeChanged(int min, int max);
    QRect getDisplayGeometry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* partner() const;

    QAbstractScrollArea* m_area;
    bool m_orientationSet = false;
    QPoint m_posOffset;
    int m_speedFactor = 8;
};

}  // namespace KIVOWHITEBOARDVIEW
