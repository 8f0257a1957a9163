/*
 * Lays a scroll bar over a scroll area and keeps it in step with the area's own bar of the same
 * orientation, which is switched off but still does the scrolling. Connections carry value changes
 * both ways and range changes from the area's bar to this one. An event filter on the area shows,
 * hides and places the bar, and passes wheel turns to the area's bar, from which the new value
 * returns through those connections.
 */
#include "view/kivo_float_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFile>
#include <QWheelEvent>

namespace KIVOWHITEBOARDVIEW {

namespace {

QString loadStyleSheet() {
    QFile file(QStringLiteral(":/qss/floatscrollbar.css"));
    // A missing resource gives an empty sheet, which the constructor skips, so the bar keeps its
    // inherited style.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = file.readAll();
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return QString::fromUtf8(text);
}

// The dominant axis of the turn, as the wheel's single delta reads it.
int wheelDelta(const QWheelEvent* wheel) {
    const QPoint angle = wheel->angleDelta();
    // Equal turns count as vertical: (120, 120) reads 120 from y, while (-240, 120) reads -240
    // from x.
    return qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
}

}  // namespace

KivoFloatScrollBar::KivoFloatScrollBar(Qt::Orientation orientation, QAbstractScrollArea* area,
                                       QString objectName)
    : QScrollBar(area), m_area(area) {
    setObjectName(objectName.isEmpty() ? QStringLiteral("floatscrollbar") : objectName);
    const QString sheet = loadStyleSheet();
    if (!sheet.isEmpty())
        setStyleSheet(sheet);
    setRange(0, 0);
    setCursor(Qt::ArrowCursor);
    setOrientation(orientation);
    hide();
    if (m_area)
        m_area->installEventFilter(this);
}

QScrollBar* KivoFloatScrollBar::partner() const {
    if (!m_area)
        return nullptr;
    return orientation() == Qt::Horizontal ? m_area->horizontalScrollBar()
                                           : m_area->verticalScrollBar();
}

void KivoFloatScrollBar::setOrientation(Qt::Orientation orientation) {
    // A QScrollBar starts out vertical, so without the flag the constructor's call for a vertical
    // bar would return here and connect nothing.
    if (m_orientationSet && orientation == this->orientation())
        return;
    m_orientationSet = true;
    QScrollBar::setOrientation(orientation);
    if (!m_area)
        return;
    // Both bars are unhooked, whichever was linked, so that after a switch the old one no longer
    // drives this bar.
    for (QScrollBar* bar : {m_area->horizontalScrollBar(), m_area->verticalScrollBar()}) {
        disconnect(bar, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
        disconnect(this, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
        disconnect(bar, &QScrollBar::rangeChanged, this,
                   &KivoFloatScrollBar::onParentScrollBarRangeChanged);
    }
    // Each change of orientation also resets the offset, dropping one given through setPosOffset.
    if (orientation == Qt::Horizontal) {
        m_posOffset = QPoint(0, 2);
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        m_posOffset = QPoint(2, 0);
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QScrollBar* bar = partner();
    // These two links cannot run in circles, because setValue emits valueChanged only when the
    // value differs.
    connect(bar, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
    connect(this, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    connect(bar, &QScrollBar::rangeChanged, this,
            &KivoFloatScrollBar::onParentScrollBarRangeChanged);
}

void KivoFloatScrollBar::setPosOffset(QPoint offset) {
    m_posOffset = offset;
}

void KivoFloatScrollBar::setScrollSpeedFactor(int factor) {
    // A factor of 0 would divide by zero, a negative one scroll backwards.
    if (factor < 1)
        return;
    m_speedFactor = factor;
}

void KivoFloatScrollBar::enableScroll(bool enable) {
    if (QScrollBar* bar = partner())
        bar->setEnabled(enable);
    setEnabled(enable);
    if (!enable) {
        hide();
        return;
    }
    setGeometry(getDisplayGeometry());
    if (m_area && height() < m_area->height())
        show();
}

void KivoFloatScrollBar::onParentScrollBarRangeChanged(int /*min*/, int max) {
    setRange(0, max);
    // With nothing to scroll the bar goes away at once. A range that grows again does not show it
    // here; the next Enter event does.
    if (max <= 0)
        hide();
}

QRect KivoFloatScrollBar::getDisplayGeometry() {
    if (!m_area)
        return geometry();
    const int areaWidth = m_area->width();
    const int areaHeight = m_area->height();
    const int px = m_posOffset.x();
    const int py = m_posOffset.y();
    if (orientation() == Qt::Horizontal)
        return QRect(px, areaHeight - height() - py, areaWidth - 2 * px, height() - 2 * py);
    return QRect(areaWidth - width() - px, py, width() - 2 * px, areaHeight - 2 * py);
}

bool KivoFloatScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_area || !m_area)
        return QScrollBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        if (maximum() >= 1 && isEnabled()) {
            setGeometry(getDisplayGeometry());
            show();
        }
        break;
    case QEvent::Leave:
        hide();
        break;
    case QEvent::Resize:
        setGeometry(getDisplayGeometry());
        break;
    case QEvent::Wheel:
        if (isEnabled()) {
            // With a delta of 120 and the default factor of 8 the value drops by 15, so 100
            // becomes 85; setValue keeps the result inside the range.
            if (QScrollBar* bar = partner())
                bar->setValue(bar->value() -
                              wheelDelta(static_cast<QWheelEvent*>(event)) / m_speedFactor);
        }
        break;
    default:
        break;
    }
    // The base filter returns false, so the area still receives the events seen here.
    return QScrollBar::eventFilter(watched, event);
}

}  // namespace KIVOWHITEBOARDVIEW
