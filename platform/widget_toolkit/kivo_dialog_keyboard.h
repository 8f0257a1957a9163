// An open dialog keeps the keyboard: while the focus is in it, its keys are
// its own and never the shortcuts of the windows behind. A modal window is
// such a dialog, with its pop-ups; so is a page shown over a window's content
// once marked with keepKeyboard(). Header-only; main thread.
#pragma once

#include <QApplication>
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

// Tab and Backtab inside `page`, a question laid over its window's content:
// the focus goes round the page's own controls and never out to the window
// behind. Returns whether a control took it.
inline bool moveFocusWithin(QWidget* page, bool next) {
    QWidget* start = QApplication::focusWidget();
    if (start == nullptr || !page->isAncestorOf(start))
        start = page;
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != page && page->isAncestorOf(candidate) && candidate->isVisibleTo(page) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return false;
}

// A page that opens over its window takes the focus to its first control,
// as a window of its own would: no ring, the keys did not move it there.
inline void focusFirstWithin(QWidget* page) {
    page->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

}  // namespace kivo_dialog_keyboard
