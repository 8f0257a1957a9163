#include "common/widgets/room_bars.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace room_bars {

namespace {

QList<QPointer<QWidget>>& bars() {
    static QList<QPointer<QWidget>> marked;
    return marked;
}

}  // namespace

void mark(QWidget* bar) {
    QList<QPointer<QWidget>>& marked = bars();
    marked.removeAll(QPointer<QWidget>());
    if (bar != nullptr && !marked.contains(bar))
        marked.append(bar);
}

QRect clearArea(const QWidget* widget) {
    QRect clear = widget->rect();
    const QWidget* window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    for (const QPointer<QWidget>& bar : bars()) {
        if (bar == nullptr || bar == widget || bar->window() != window || !bar->isVisible())
            continue;
        const QRect over =
            QRect(bar->mapTo(window, QPoint(0, 0)) - origin, bar->size()).intersected(widget->rect());
        if (over.isEmpty())
            continue;
        if (over.center().y() < widget->rect().center().y())
            clear.setTop(qMax(clear.top(), over.bottom() + 1));
        else
            clear.setBottom(qMin(clear.bottom(), over.top() - 1));
    }
    return clear;
}

}  // namespace room_bars
