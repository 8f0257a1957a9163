#include "ui/in_room/video_seats/t_room_video_seat_page_scroll_bar.h"

#include <algorithm>

#include <QEvent>
#include <QStyle>
#include <QWheelEvent>

#include "platform/widget_toolkit/kivo_themer.h"

namespace sorvel {
namespace inroom {
namespace ui {

TRoomVideoSeatPageScrollBar::TRoomVideoSeatPageScrollBar(Qt::Orientation orientation,
                                                         QWidget* parent,
                                                         const QString& styleName)
    : QScrollBar(parent) {
    QString sheet;
    const QString name = styleName.isEmpty() ? QStringLiteral("floatscrollbar") : styleName;
    if (KivoThemer::instance()->queryStyleSheet(name, sheet)) {
        setStyleSheet(sheet);
        style()->unpolish(this);
        style()->polish(this);
    }
    setRange(0, 0);
    setOrientation(orientation);
    hide();
    if (parent)
        parent->installEventFilter(this);
    connect(this, &QScrollBar::valueChanged, this, &TRoomVideoSeatPageScrollBar::onValueChanged);
}

void TRoomVideoSeatPageScrollBar::onValueChanged(int value) {
    // A bar without range asks for the first page; a ratio outside [0, 1]
    // would turn into an undefined page number.
    const double ratio =
        maximum() > 0 ? std::clamp(static_cast<double>(value) / maximum(), 0.0, 1.0) : 0.0;
    emit pageRequest(ratio);
}

QRect TRoomVideoSeatPageScrollBar::getDisplayGeometry() const {
    const QWidget* parent = parentWidget();
    if (!parent)
        return QRect();
    if (orientation() == Qt::Horizontal)
        return QRect(0, parent->height() - height(), parent->width(), height());
    return QRect(parent->width() - width(), 0, width(), parent->height());
}

void TRoomVideoSeatPageScrollBar::onSeatsCountChanged(int lastPage) {
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // A range change clamps the value; that is no user's page request.
    const bool blocked = blockSignals(true);
    applyPageCount(parent, lastPage);
    blockSignals(blocked);
}

void TRoomVideoSeatPageScrollBar::applyPageCount(const QWidget* parent, int lastPage) {
    if (lastPage < 1) {
        // A stale range would still show on hover.
        setRange(0, 0);
        hide();
        return;
    }
    const int length = orientation() == Qt::Horizontal ? parent->width() : parent->height();
    const int step = length / lastPage;
    setPageStep(step);
    setRange(0, std::max(0, length - step));
}

void TRoomVideoSeatPageScrollBar::onSeatPageChanged(double ratio) {
    const bool blocked = blockSignals(true);
    setValue(static_cast<int>(std::clamp(ratio, 0.0, 1.0) * maximum()));
    blockSignals(blocked);
}

bool TRoomVideoSeatPageScrollBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget())
        return false;
    switch (event->type()) {
        case QEvent::Enter:
            if (maximum() > 0 && isEnabled()) {
                setGeometry(getDisplayGeometry());
                show();
                raise();
            }
            break;
        case QEvent::Leave:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(getDisplayGeometry());
            break;
        case QEvent::Wheel: {
            if (!isEnabled())
                break;
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            int value = 0;
            if (orientation() == Qt::Horizontal)
                value = delta.x() != 0 ? delta.x() : delta.y();
            else
                value = delta.y();
            if (value == 0)
                break;
            if (value < 0)
                emit previousPageRequest();
            else
                emit nextPageRequest();
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
