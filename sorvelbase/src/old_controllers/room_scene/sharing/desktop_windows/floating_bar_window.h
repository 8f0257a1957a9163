// The floating bar of a screen share as a window: the one the share's own
// dialogs belong to while the room window is hidden. Main thread.
#pragma once

class QWidget;

namespace floating_bar_window {

// The floating bar's window while it shows, or null.
QWidget* shown();

}  // namespace floating_bar_window
