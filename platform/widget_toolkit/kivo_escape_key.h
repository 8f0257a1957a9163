// Escape in a dialog does what its cancel or close button does: the key,
// pressed anywhere in the button's window while that window is active,
// clicks the button; while a pop-up of the program is open (a drop-down list,
// a menu) the key closes the pop-up alone. Main thread; the key goes with the
// button.
#pragma once

class QAbstractButton;

namespace kivo_escape_key {

void clickOnEscape(QAbstractButton* button);

}  // namespace kivo_escape_key
