#include "ui/in_room/normal_sharing/canvas_toolbar/t_popup_press_through.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace sorvel::inroom::ui {

void TPopupPressThrough::install(QWidget* popup, QWidget* opener) {
    popup->setAttribute(Qt::WA_NoMouseReplay);
    popup->installEventFilter(new TPopupPressThrough(popup, opener));
}

TPopupPressThrough::TPopupPressThrough(QWidget* popup, QWidget* opener)
    : QObject(popup), m_popup(popup), m_opener(opener) {}

bool TPopupPressThrough::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            // The window system's events reach the pop-up's window first.
            if (watched == m_popup && m_popup->windowHandle() != nullptr)
                m_popup->windowHandle()->installEventFilter(this);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press soon after the one that opened the pop-up comes to it
            // as a double click.
            if (watched == m_popup)
                return handOnPress(static_cast<QMouseEvent*>(event));
            // On the closed pop-up's window: the double click of a press
            // already handed on, which on the board would select what is
            // being typed.
            return event->type() == QEvent::MouseButtonDblClick && !m_popup->isVisible();
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (watched == m_popup || m_popup->isVisible() || m_pressedWindow.isNull())
                return false;
            if (QObject* focus = m_pressedWindow->focusObject()) {
                QCoreApplication::sendEvent(focus, event);
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool TPopupPressThrough::handOnPress(const QMouseEvent* press) {
    if (m_popup->rect().contains(press->pos()))
        return false;
    const QPoint global = press->globalPos();
    m_popup->close();
    // The window that shows the widget under the pointer now the pop-up is
    // gone: its own, or its nearest native ancestor's.
    QWidget* under = QApplication::widgetAt(global);
    // Handed on, the press would open the pop-up again.
    if (!m_opener.isNull() && under != nullptr &&
        (under == m_opener || m_opener->isAncestorOf(under))) {
        m_pressedWindow = nullptr;
        return true;
    }
    while (under != nullptr && under->windowHandle() == nullptr)
        under = under->parentWidget();
    m_pressedWindow = under != nullptr ? under->windowHandle() : nullptr;
    if (m_pressedWindow.isNull())
        return true;
    // The pop-up held the pointer, so no window manager saw the press:
    // asked for here, as the press would have made it the active window.
    if (!under->window()->isActiveWindow())
        under->window()->activateWindow();
    const QPointF local = m_pressedWindow->mapFromGlobal(global);
    QMouseEvent handedOn(QEvent::MouseButtonPress, local, local, press->screenPos(), press->button(),
                         press->buttons(), press->modifiers());
    handedOn.setTimestamp(press->timestamp());
    QCoreApplication::sendEvent(m_pressedWindow, &handedOn);
    return true;
}

}  // namespace sorvel::inroom::ui
