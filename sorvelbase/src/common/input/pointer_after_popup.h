// pointer_after_popup: while a pop-up is open the toolkit holds back the
// hover events that would repaint the widgets the pointer left for it, and
// a page keeps the last place it heard the pointer at, hovering what lies
// there again whenever it is shown. A button that opened a menu then keeps
// its hover look until the pointer comes back and leaves again. Main
// thread.
#pragma once

class QWidget;

namespace pointer_after_popup {

// Once `popup` hides, each widget in `root` (and `root`) that the cursor is
// not over hears where the pointer is and that it left, and repaints.
void settleWhenHidden(QWidget* popup, QWidget* root);

}  // namespace pointer_after_popup
