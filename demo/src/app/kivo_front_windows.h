// The client's own windows brought before the user, as when a later start
// of the same profile asks for them. Main thread.
#pragma once

namespace kivo_halla_demo {

// Every shown top-level window (the join window, the class list, the room
// window, their dialogs) leaves its minimised state and is raised; a dialog
// that waits for an answer, else a main window, takes the focus.
void bringWindowsToFront();

}  // namespace kivo_halla_demo
