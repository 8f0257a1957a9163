// A window with a text field that has the keyboard focus, as a person leaves
// it before a question opens over the window, and the check that the field
// has the focus again once the question is answered. Main thread.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "testing/qt_wait.h"

namespace kivo_testing {

class FocusedField {
  public:
    FocusedField() : field(new QLineEdit(&window)) { window.resize(600, 400); }

    // Shows and activates the window and focuses the field; false when
    // either did not happen.
    bool focus() {
        window.show();
        window.activateWindow();
        if (!waitUntil([this] { return QApplication::activeWindow() == &window; }))
            return false;
        field->setFocus();
        return waitUntil([this] { return field->hasFocus(); });
    }
    bool hasFocusBack() {
        return waitUntil([this] { return QApplication::focusWidget() == field; });
    }

    QWidget window;
    QLineEdit* field;
};

}  // namespace kivo_testing
