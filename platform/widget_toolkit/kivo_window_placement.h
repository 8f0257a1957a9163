// Where a window opened from another one appears: centred on the window it
// was opened from, kept on that window's screen, and in front of the others
// with the keyboard focus. Header-only, so that the demo and the in-room
// library place their windows alike. Main thread.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/widget_toolkit/kivo_focus_return.h"

namespace kivo_window_placement {

// The top-left corner that centres a window of `size` on `opener`'s window,
// inside the available area of the screen that window is on. Without an
// opener (or one never shown) the centre of the primary screen.
inline QPoint centredOn(const QWidget* opener, QSize size) {
    const QWidget* anchor = opener != nullptr ? opener->window() : nullptr;
    QScreen* screen = anchor != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect over =
        anchor != nullptr && anchor->isVisible() ? anchor->frameGeometry() : available;
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(over.center());
    if (!available.isEmpty()) {
        placed.moveLeft(qBound(available.left(), placed.left(),
                               qMax(available.left(), available.right() - size.width() + 1)));
        placed.moveTop(qBound(available.top(), placed.top(),
                              qMax(available.top(), available.bottom() - size.height() + 1)));
    }
    return placed.topLeft();
}

// Moves `window` to the centre of `opener`'s window; with no opener given,
// of the application's active window.
inline void centreOn(QWidget* window, const QWidget* opener = nullptr) {
    if (window == nullptr)
        return;
    if (opener == nullptr || opener->window() == window)
        opener = QApplication::activeWindow() != window ? QApplication::activeWindow() : nullptr;
    window->move(centredOn(opener, window->size()));
}

// Shows `window` over every other window with the keyboard focus, which
// goes back to the window that had it when `window` hides. The window
// state's active flag would do it only once: the flag stays set after the
// window loses the focus, and setting it again is no change.
inline void bringToFront(QWidget* window) {
    if (window == nullptr)
        return;
    if (!window->isVisible())
        kivo_focus_return::returnFocusOnHide(window, QApplication::activeWindow());
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kivo_window_placement
