// A dialog of a window, as dialogs are in any desktop program: transient for
// that window (the window manager keeps it above the window and out of the
// task list), modal to it, centred on it each time it opens wherever the
// window then stands, and with the keyboard focus from the moment it opens
// for as long as it is open: a click on a window it holds hands the focus
// straight back to it, so that its keys (Escape on its cancel button,
// kivo_escape_key) keep working. Header-only, beside kivo_window_placement.h,
// so that the demo and the in-room library own their dialogs alike.
//
// Every dialog of the program goes through own() before it first shows, and
// shows through showCentred() (or its own placement, then show and
// activateWindow()); a dialog with a cancel button gives that button
// kivo_escape_key::clickOnEscape. Main thread.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/widget_toolkit/kivo_focus_return.h"
#include "platform/widget_toolkit/kivo_window_placement.h"

namespace kivo_owned_dialog {

namespace detail {

inline QWindow* parentOf(const QWindow* window) {
    return window->parent() != nullptr ? window->parent() : window->transientParent();
}

// Whether `modal` keeps the input from `window`, as the toolkit rules it: an
// application-modal window from every window but itself and its own pop-ups,
// a window-modal one from the windows it belongs to.
inline bool holds(const QWindow* modal, const QWindow* window) {
    if (modal->modality() == Qt::ApplicationModal) {
        for (const QWindow* w = window; w != nullptr; w = parentOf(w)) {
            if (w == modal)
                return false;
        }
        return true;
    }
    for (const QWindow* w = parentOf(modal); w != nullptr; w = parentOf(w)) {
        if (w == window)
            return true;
    }
    return false;
}

// One for the application: the focus that reached a window held by the open
// modal dialog goes back to the dialog. The window system gives the focus to
// the window clicked, and the toolkit, which refuses the click there, leaves
// the focus where the keys then reach nothing.
class FocusKeeper : public QObject {
  public:
    static void install() {
        static QPointer<FocusKeeper> keeper;
        if (keeper.isNull() && QGuiApplication::instance() != nullptr)
            keeper = new FocusKeeper;
    }

  private:
    FocusKeeper() : QObject(QGuiApplication::instance()) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* focus) {
            QWindow* modal = QGuiApplication::modalWindow();
            if (focus != nullptr && modal != nullptr && modal != focus && modal->isVisible() &&
                holds(modal, focus))
                modal->requestActivate();
        });
    }
};

// The dialog's owner, a child of the dialog; it makes the dialog transient
// for the owner's window each time the dialog is about to map.
class Owner : public QObject {
  public:
    static constexpr const char* kName = "kivo_dialog_owner";

    Owner(QWidget* dialog, QWidget* owner) : QObject(dialog), m_owner(owner) {
        setObjectName(QLatin1String(kName));
        dialog->installEventFilter(this);
    }
    void setOwner(QWidget* owner) { m_owner = owner; }
    QWidget* owner() const { return m_owner; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Sent before the window maps: the window manager reads the owner then.
        if (event->type() == QEvent::Show && watched == parent() && !m_owner.isNull()) {
            auto* dialog = static_cast<QWidget*>(watched);
            QWidget* window = m_owner->window();
            if (window != dialog && dialog->windowHandle() != nullptr) {
                window->winId();
                dialog->windowHandle()->setTransientParent(window->windowHandle());
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> m_owner;
};

inline Owner* ownerOf(const QWidget* dialog) {
    return dialog != nullptr ? static_cast<Owner*>(dialog->findChild<QObject*>(
                                   QLatin1String(Owner::kName), Qt::FindDirectChildrenOnly))
                             : nullptr;
}

}  // namespace detail

// Makes the top-level widget `dialog` a dialog of `owner`'s window, modal to
// it by `modality`; again later to change its owner. Call while the dialog is
// hidden (a window's type and modality take effect when it maps). The dialog
// keeps its object parent: the owner's window only holds it.
inline void own(QWidget* dialog, QWidget* owner, Qt::WindowModality modality = Qt::WindowModal) {
    if (dialog == nullptr || owner == nullptr)
        return;
    if (dialog->windowType() != Qt::Dialog)
        dialog->setWindowFlags((dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    dialog->setWindowModality(modality);
    if (detail::Owner* held = detail::ownerOf(dialog))
        held->setOwner(owner->window());
    else
        new detail::Owner(dialog, owner->window());
    detail::FocusKeeper::install();
}

// The window `dialog` belongs to, or null.
inline QWidget* ownerWindow(const QWidget* dialog) {
    detail::Owner* held = detail::ownerOf(dialog);
    return held != nullptr ? held->owner() : nullptr;
}

// Shows `dialog` centred on its owner's window as that window now stands, in
// front of it, with the keyboard focus; the focus goes back to the owner when
// the dialog hides. An open dialog is only brought to the front.
inline void showCentred(QWidget* dialog) {
    if (dialog == nullptr)
        return;
    QWidget* owner = ownerWindow(dialog);
    if (!dialog->isVisible())
        dialog->move(kivo_window_placement::centredOn(owner, dialog->size()));
    kivo_focus_return::returnFocusOnHide(dialog, owner);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace kivo_owned_dialog
