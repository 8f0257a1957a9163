// A window that goes with the window it belongs to: once the owner's window
// is hidden by the program (closed, or left for another window) or
// destroyed, the follower hides too. A minimise by the window system leaves
// it. A later call for the same follower replaces its owner. Main thread.
#pragma once

class QWidget;

namespace kivo_owner_window {

void hideWithOwner(QWidget* follower, const QWidget* owner);

}  // namespace kivo_owner_window
