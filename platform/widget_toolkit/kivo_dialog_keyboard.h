// An open dialog keeps the keyboard: while the focus is in it, its keys are
// its own and never the shortcuts of the windows behind. A modal window is
// such a dialog, with its pop-ups; so is a page shown over a window's content
// once marked with keepKeyboard(). Header-only; main thread.
#pragma once

#include <QVariant>
#include <QWidget>

namespace kivo_dialog_keyboard {

constexpr char kKeepsKeyboard[] = "kivo_keeps_keyboard";

inline void keepKeyboard(QWidget* page) {
    if (page != nullptr)
        page->setProperty(kKeepsKeyboard, true);
}

// Whether `window` shows a marked page: wherever its focus is then, the
// page holds the window's keys.
inline bool showsPage(const QWidget* window) {
    const auto widgets = window->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        if (widget->window() == window && widget->property(kKeepsKeyboard).toBool() &&
            widget->isVisible())
            return true;
    }
    return false;
}

// Whether the keyboard at `focus` belongs to an open dialog.
inline bool heldByDialog(const QWidget* focus) {
    for (const QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
        if (w->isWindow() && (w->windowModality() != Qt::NonModal || showsPage(w)))
            return true;
    }
    return false;
}

}  // namespace kivo_dialog_keyboard
