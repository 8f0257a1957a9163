// A left click in the middle of a widget, delivered as press and release
// events (what the toolkit's mouse areas react to). Main thread.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace sorvel_test {

inline void leftClick(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    const QPoint global = target->mapToGlobal(centre.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}  // namespace sorvel_test
