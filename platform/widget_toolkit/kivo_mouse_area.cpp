/*
 * Watches its target through an event filter and calls whichever functions are set, while the
 * target still receives the events. A click needs two events, so m_pressed carries the left press
 * over to the release.
 */
#include "platform/widget_toolkit/kivo_mouse_area.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

KivoMouseArea::KivoMouseArea(QWidget* target) : QObject(target), m_target(target) {
    if (target != nullptr) {
        target->setAttribute(Qt::WA_Hover, true);
        target->installEventFilter(this);
    }
}

KivoMouseArea::~KivoMouseArea() = default;

bool KivoMouseArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:
            if (enterFunc)
                enterFunc();
            break;
        case QEvent::Leave:
            if (leaveFunc)
                leaveFunc();
            break;
        case QEvent::MouseButtonPress:
            // Another button pressed meanwhile clears the flag, so that left click is dropped.
            m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt sends the release to the pressed widget even when the pointer has left it, hence
            // the bounds test.
            const bool inside = m_target->rect().contains(mouse->pos());
            const bool click = m_pressed && mouse->button() == Qt::LeftButton && inside;
            m_pressed = false;
            if (click && clickFunc)
                clickFunc();
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
