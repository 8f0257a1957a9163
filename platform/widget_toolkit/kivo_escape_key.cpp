#include "platform/widget_toolkit/kivo_escape_key.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>

namespace kivo_escape_key {

namespace {

// One for the application: while a pop-up is open (a drop-down list, a menu)
// Escape is the pop-up's, closing it alone. The toolkit's list closes on the
// shortcut check itself, so the window's Escape would then fire on the same
// key; kept from the list here, the check finds the pop-up still open and
// leaves the window's Escape for the next press, and the key press itself
// closes the pop-up. Every other key's check goes on as before.
class PopupKeepsEscape : public QObject {
  public:
    static void install() {
        static QPointer<PopupKeepsEscape> keeper;
        if (keeper.isNull() && QApplication::instance() != nullptr)
            keeper = new PopupKeepsEscape;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr || static_cast<QWidget*>(watched)->window() != popup ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return false;
        return true;
    }

  private:
    PopupKeepsEscape() : QObject(QApplication::instance()) { qApp->installEventFilter(this); }
};

}  // namespace

// Parented to the button, the key lives and dies with it and is offered only
// in the button's window (a window shortcut), so the room behind keeps its own
// Escape for full screen.
void clickOnEscape(QAbstractButton* button) {
    if (button == nullptr)
        return;
    PopupKeepsEscape::install();
    auto* key = new QShortcut(QKeySequence(Qt::Key_Escape), button);
    QObject::connect(key, &QShortcut::activated, button, &QAbstractButton::click);
}

}  // namespace kivo_escape_key
