#include "platform/widget_toolkit/kivo_escape_key.h"

#include <QAbstractButton>
#include <QShortcut>

namespace kivo_escape_key {

// Parented to the button, the key lives and dies with it and is offered only
// in the button's window (a window shortcut), so the room behind keeps its own
// Escape for full screen.
void clickOnEscape(QAbstractButton* button) {
    if (button == nullptr)
        return;
    auto* key = new QShortcut(QKeySequence(Qt::Key_Escape), button);
    QObject::connect(key, &QShortcut::activated, button, &QAbstractButton::click);
}

}  // namespace kivo_escape_key
