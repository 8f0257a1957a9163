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

// The widget that had the keyboard focus when a question opened gets it back
// when the question hides, whatever answered it, as long as it still stands
// on the screen and the focus has gone nowhere else meanwhile: it is in the
// question, or nowhere. A widget of a window that is not active gets it as
// soon as that window is.
class FocusBack : public QObject {
  public:
    static constexpr const char* kName = "kivo_focus_back";

    explicit FocusBack(QWidget* question) : QObject(question) {
        setObjectName(QLatin1String(kName));
        question->installEventFilter(this);
    }
    void remember(QWidget* focus) { m_focus = focus; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == parent()) {
            auto* question = static_cast<QWidget*>(watched);
            QWidget* now = QApplication::focusWidget();
            const bool inQuestion = now == nullptr || now == question || question->isAncestorOf(now);
            if (m_focus != nullptr && inQuestion && m_focus->isVisible() && m_focus->isEnabled())
                m_focus->setFocus(Qt::OtherFocusReason);
            m_focus = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> m_focus;
};

// Call as `question` opens: the focus it finds outside the question comes
// back when the question next hides.
inline void giveFocusBackOnHide(QWidget* question) {
    if (question == nullptr)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == question || question->isAncestorOf(focus))
        return;
    auto* watch = static_cast<FocusBack*>(question->findChild<QObject*>(
        QLatin1String(FocusBack::kName), Qt::FindDirectChildrenOnly));
    if (watch == nullptr)
        watch = new FocusBack(question);
    watch->remember(focus);
}

}  // namespace kivo_focus_return
