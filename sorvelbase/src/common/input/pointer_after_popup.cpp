/*
 * Attaches an event filter to a pop-up and, when the pop-up hides, sends synthetic move and leave
 * events to the widgets under a root that the cursor is not over.
 */
#include "common/input/pointer_after_popup.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace pointer_after_popup {

namespace {

bool cursorOver(const QWidget* widget) {
    return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

void settle(QWidget* root) {
    // The recursive search lists parents before their children, so with the root put first the
    // reverse walk reaches children before parents.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    // The innermost first, as the pointer leaves them.
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        QWidget* widget = *it;
        if (cursorOver(widget))
            continue;
        // Cleared before the events go out, so a handler that asks underMouse() already gets
        // false.
        widget->setAttribute(Qt::WA_UnderMouse, false);
        const QPointF at = widget->mapFromGlobal(QCursor::pos());
        QMouseEvent moved(QEvent::MouseMove, at, QCursor::pos(), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &moved);
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(widget, &left);
        if (widget->testAttribute(Qt::WA_Hover)) {
            QHoverEvent hover(QEvent::HoverLeave, QPointF(-1, -1), at);
            QApplication::sendEvent(widget, &hover);
        }
        widget->update();
    }
}

// The pop-up owns the watch, while the root may die earlier, hence the guarded pointer. Returning
// false lets the pop-up handle its own hide event.
struct Watch : QObject {
    QPointer<QWidget> root;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !root.isNull())
            settle(root);
        return false;
    }
};

}  // namespace

void settleWhenHidden(QWidget* popup, QWidget* root) {
    if (popup == nullptr || root == nullptr)
        return;
    auto* watch = new Watch;
    watch->setParent(popup);
    watch->root = root;
    popup->installEventFilter(watch);
}

}  // namespace pointer_after_popup
