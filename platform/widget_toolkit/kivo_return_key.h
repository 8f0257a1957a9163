// Return (and the keypad's Enter) in a confirmation press its default
// button, the answer it asks for, wherever the focus is in the window while
// that window is active; only a button of the window that the keys gave the
// focus, and that shows the focus ring so, is pressed in its place. One
// default a window: a later call moves the keys to another button, or with
// null takes them away. Main thread; the keys go with the window.
#pragma once

class QAbstractButton;
class QWidget;

namespace kivo_return_key {

void clickOnReturn(QWidget* window, QAbstractButton* button);

}  // namespace kivo_return_key
