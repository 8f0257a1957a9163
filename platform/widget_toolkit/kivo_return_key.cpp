/*
 * Gives a window Return and Enter shortcuts that click a button. clickOnReturn keeps one
 * ReturnKeys object as a named direct child of the window; later calls find it by that name and
 * only swap its button, so the shortcuts are made once.
 */
#include "platform/widget_toolkit/kivo_return_key.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QShortcut>

#include "platform/widget_toolkit/kivo_focus_ring.h"

namespace kivo_return_key {

namespace {

constexpr char kName[] = "kivo_return_key";

// The window's two keys and the button they press.
class ReturnKeys : public QObject {
  public:
    explicit ReturnKeys(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(kName));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto* shortcut = new QShortcut(QKeySequence(key), window);
            connect(shortcut, &QShortcut::activated, this, [this] {
                QAbstractButton* target = focusedByKeys();
                if (target == nullptr)
                    target = m_button;
                // Checked at the key press, since the button's state may have changed after
                // setButton. A disabled button chosen by focus does not fall back to m_button.
                if (target != nullptr && target->isVisible() && target->isEnabled())
                    target->click();
            });
        }
    }
    void setButton(QAbstractButton* button) { m_button = button; }

  private:
    // The button the user moved to with Tab: the one the ring marks.
    QAbstractButton* focusedByKeys() const {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (button == nullptr || !m_window->isAncestorOf(button) || !kivo_focus_ring::shows(*button))
            return nullptr;
        return button;
    }

    QWidget* m_window;
    // Becomes null when the button is destroyed, so a later key press finds no target instead of a
    // dangling pointer.
    QPointer<QAbstractButton> m_button;
};

}  // namespace

void clickOnReturn(QWidget* window, QAbstractButton* button) {
    if (window == nullptr)
        return;
    // The cast is unchecked: no other direct child of the window may bear this name.
    auto* keys = static_cast<ReturnKeys*>(
        window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    if (keys == nullptr)
        keys = new ReturnKeys(window);
    keys->setButton(button);
}

}  // namespace kivo_return_key
