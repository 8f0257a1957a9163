/*
 * Un-minimises and raises the application's shown windows and dialogs, then raises one of them a
 * second time and activates it, so that it ends on top.
 */
#include "app/kivo_front_windows.h"

#include <QApplication>
#include <QWidget>

namespace kivo_halla_demo {

namespace {

bool isUserWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    // Qt still counts a minimised window as visible; popups and tool tips fail the type test.
    return widget->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

}  // namespace

void bringWindowsToFront() {
    QWidget* focus = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!isUserWindow(widget))
            continue;
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->raise();
        if (widget->windowType() == Qt::Window)
            focus = widget;
    }
    // A dialog that waits for an answer stays before its window.
    if (QWidget* modal = QApplication::activeModalWidget())
        focus = modal;
    if (focus != nullptr) {
        focus->raise();
        focus->activateWindow();
    }
}

}  // namespace kivo_halla_demo
