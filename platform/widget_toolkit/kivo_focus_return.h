// A window brought to the front over another one hands the keyboard focus
// back to that window when it hides and leaves the application without an
// active window. Without a window manager nobody else does: the focus falls
// to the screen's root, keys go nowhere, and the application turns inactive
// and closes the next menu it opens. Header-only, beside
// kivo_window_placement.h. Main thread; the watch goes with the window.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kivo_focus_return {

// The application's largest shown window other than `window`, where no
// window was active when it opened (a key pressed at once after the click
// that activates the window behind comes before that activation).
inline QWidget* mainWindowBesides(const QWidget* window) {
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || top->isMinimized() ||
            top->windowType() != Qt::Window)
            continue;
        const QSize size = top->size();
        if (found == nullptr || size.width() * size.height() >
                                    found->width() * found->height())
            found = top;
    }
    return found;
}

class FocusReturn : public QObject {
  public:
    static constexpr const char* kName = "kivo_focus_return";

    FocusReturn(QWidget* window, QWidget* opener) : QObject(window), m_opener(opener) {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }
    void setOpener(QWidget* opener) { m_opener = opener; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            QWidget* opener = m_opener != nullptr ? m_opener.data() : mainWindowBesides(window);
            // Another window that took the focus keeps it.
            QWidget* active = QApplication::activeWindow();
            if ((active == nullptr || active == window) && opener != nullptr &&
                opener != window && opener->isVisible() && !opener->isMinimized())
                opener->activateWindow();
            m_opener = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> m_opener;
};

// Until `window` next hides, `opener`'s window (or, with none, the
// application's main window) gets the focus back when `window` hides while
// no other window is active.
inline void returnFocusOnHide(QWidget* window, const QWidget* opener) {
    if (window == nullptr)
        return;
    QWidget* target = opener != nullptr ? opener->window() : nullptr;
    if (target == window)
        target = nullptr;
    auto* watch = static_cast<FocusReturn*>(window->findChild<QObject*>(
        QLatin1String(FocusReturn::kName), Qt::FindDirectChildrenOnly));
    if (watch == nullptr)
        new FocusReturn(window, target);
    else
        watch->setOpener(target);
}

}  // namespace kivo_focus_return
