/*
 * Mirrors the scroll area's own bar, which stays the source of range, steps and value although it
 * is no longer displayed. Range changes flow from the source to this bar, value changes flow both
 * ways, and an event filter on the area places the bar again when the area is resized or shown.
 */
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QEvent>

KivoFloatScrollBar::KivoFloatScrollBar(Qt::Orientation orientation, QAbstractScrollArea* area)
    : QScrollBar(orientation, area), m_area(area) {
    if (area == nullptr)
        return;
    m_source =
        orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    if (orientation == Qt::Vertical)
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_source, &QScrollBar::rangeChanged, this, &KivoFloatScrollBar::syncRange);
    connect(m_source, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
    // The two value connections do not loop, because setValue() emits valueChanged only when the
    // value really changes.
    connect(this, &QScrollBar::valueChanged, m_source, &QScrollBar::setValue);
    // The range must come before the value, which would otherwise be clamped to the default range.
    syncRange(m_source->minimum(), m_source->maximum());
    setValue(m_source->value());
    area->installEventFilter(this);
    place();
}

KivoFloatScrollBar::~KivoFloatScrollBar() = default;

void KivoFloatScrollBar::setOffset(const QPoint& offset) {
    m_offset = offset;
    place();
}

void KivoFloatScrollBar::syncRange(int minimum, int maximum) {
    setRange(minimum, maximum);
    setPageStep(m_source->pageStep());
    setSingleStep(m_source->singleStep());
    // With nothing to scroll the bar disappears.
    setVisible(maximum > minimum);
}

void KivoFloatScrollBar::place() {
    if (m_area == nullptr)
        return;
    const QRect area = m_area->rect();
    if (orientation() == Qt::Vertical) {
        const int thickness = width();
        // QRect::right() is one less than left plus width, hence the 1: for an area 300 wide, a
        // bar 8 thick and an offset of 2, x is 299 + 1 - 8 - 2 = 290.
        setGeometry(area.right() + 1 - thickness - m_offset.x(), m_offset.y(), thickness,
                    area.height());
    } else {
        const int thickness = height();
        setGeometry(m_offset.x(), area.bottom() + 1 - thickness - m_offset.y(), area.width(),
                    thickness);
    }
    raise();
}

bool KivoFloatScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    return QScrollBar::eventFilter(watched, event);
}
