#include "common/widgets/chat_clear_area.h"

#include <QVariant>
#include <QWidget>

namespace chat_clear_area {

namespace {

constexpr char kProperty[] = "chat_clear_area";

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
        if (!area.isEmpty())
            found.append(area);
    }
    return found;
}

}  // namespace chat_clear_area
