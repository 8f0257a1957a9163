#include "common/widgets/chat_clear_area.h"

#include <QVariant>
#include <QWidget>

namespace chat_clear_area {

namespace {

constexpr char kProperty[] = "chat_clear_area";

// A line can leave a badge or a button clear; a shared page under most of
// the list leaves no place for one, and hiding every line there would hide
// the chat itself, the sender's own line included. The list floats over it
// as over video, each line on its dark backing.
bool liesUnderMostOf(const QRect& area, const QRect& list) {
    const qint64 covered = qint64(area.width()) * area.height();
    return 2 * covered >= qint64(list.width()) * list.height();
}

}  // namespace

void mark(QWidget* widget) {
    widget->setProperty(kProperty, true);
}

QVector<QRect> under(const QWidget* list) {
    QVector<QRect> found;
    const QWidget* window = list->window();
    const QPoint origin = list->mapTo(window, QPoint(0, 0));
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->property(kProperty).toBool() || !widget->isVisible())
            continue;
        const QRect area =
            QRect(widget->mapTo(window, QPoint(0, 0)) - origin, widget->size()).intersected(
                list->rect());
        if (!area.isEmpty() && !liesUnderMostOf(area, list->rect()))
            found.append(area);
    }
    return found;
}

}  // namespace chat_clear_area
