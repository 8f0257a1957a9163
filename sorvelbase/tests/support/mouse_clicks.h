// Clicks delivered as press and release events (what the toolkit's mouse
// areas and the item views react to): in the middle of a widget, at a point
// of it with a chosen button, or in a cell of an item view. Main thread.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace sorvel_test {

inline void clickAt(QWidget* target, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint global = target->mapToGlobal(at.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

inline void leftClick(QWidget* target) {
    clickAt(target, QRectF(target->rect()).center());
}

// A click in the cell, `across` of its width from its left edge, at half
// its height.
inline void clickCell(QAbstractItemView* view, const QModelIndex& cell, qreal across = 0.5) {
    const QRect area = view->visualRect(cell);
    clickAt(view->viewport(), QPointF(area.left() + area.width() * across, area.center().y()));
}

}  // namespace sorvel_test
