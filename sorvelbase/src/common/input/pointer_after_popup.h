// pointer_after_popup: while a pop-up is open the toolkit tells the widgets
// the pointer left for it that it left, but holds back the hover events
// that repaint them; a button that opened a menu keeps its hover look until
// the pointer comes back and leaves again. Main thread.
#pragma once

class QWidget;

namespace pointer_after_popup {

// Once `popup` hides, each widget in `root` (and `root`) that the cursor is
// not over hears that the hover left, and repaints.
void settleWhenHidden(QWidget* popup, QWidget* root);

}  // namespace pointer_after_popup
