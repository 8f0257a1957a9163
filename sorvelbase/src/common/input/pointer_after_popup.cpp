#include "common/input/pointer_after_popup.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QPointer>
#include <QWidget>

namespace pointer_after_popup {

namespace {

bool cursorOver(const QWidget* widget) {
    return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

void settle(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    // The innermost first, as the pointer leaves them.
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        QWidget* widget = *it;
        if (!widget->testAttribute(Qt::WA_Hover) || cursorOver(widget))
            continue;
        if (widget->testAttribute(Qt::WA_UnderMouse)) {
            widget->setAttribute(Qt::WA_UnderMouse, false);
            QEvent left(QEvent::Leave);
            QApplication::sendEvent(widget, &left);
        }
        QHoverEvent hover(QEvent::HoverLeave, QPointF(-1, -1),
                          widget->mapFromGlobal(QCursor::pos()));
        QApplication::sendEvent(widget, &hover);
        widget->update();
    }
}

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
