// Where a short notice over a window goes so that it hides nothing a person
// reads or works there: a heading, a field, a button. Header-only, so that
// the demo's tips and the room's notices keep clear alike. Main thread.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QVector>
#include <QWidget>

namespace kivo_notice_placement {

// The space a notice keeps from what it passes.
constexpr int kClearance = 6;

// A visible text, picture, field or button, on screen (not scrolled or cut
// away by its parents).
inline bool isControl(const QWidget* widget) {
    if (!widget->isVisible() || widget->visibleRegion().isEmpty())
        return false;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().isEmpty() || !button->icon().isNull();
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr;
}

// The controls of `window`'s own widgets (not of windows over it), in its
// coordinates, leaving out `notice` and what lies inside it.
inline QVector<QRect> controlsOf(const QWidget* window, const QWidget* notice) {
    QVector<QRect> controls;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || widget == notice ||
            (notice != nullptr && notice->isAncestorOf(widget)) || !isControl(widget))
            continue;
        controls.append(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    }
    return controls;
}

// The top, in `window`'s coordinates, for a notice that would lie at
// `wanted`: the first at or below it at which the notice meets no control
// of the window (`notice` itself left out), the clearance kept. Where no
// such place lies inside the window, `wanted`'s own top.
inline int clearTop(const QWidget* window, const QRect& wanted, const QWidget* notice) {
    const QVector<QRect> controls = controlsOf(window, notice);
    QRect area = wanted;
    for (bool moved = true; moved && area.bottom() < window->height();) {
        moved = false;
        for (const QRect& control : controls) {
            if (control.adjusted(0, -kClearance, 0, kClearance).intersects(area)) {
                area.moveTop(control.bottom() + 1 + kClearance);
                moved = true;
            }
        }
    }
    return area.bottom() < window->height() ? area.top() : wanted.top();
}

}  // namespace kivo_notice_placement
