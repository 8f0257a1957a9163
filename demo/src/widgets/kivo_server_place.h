// followServerPlace: makes the toolkit's idea of where a top-level window
// stands the X server's. A reparenting window manager can place a new
// window's frame after the toolkit read the place, with no notice the
// toolkit takes in, and the window's position then reads stale (the
// screen's corner). Nothing is moved on the screen. Off X11, or with the
// window not shown, nothing. Main thread.
#pragma once

class QWidget;

namespace kivo_server_place {

void followServerPlace(QWidget* window);

}  // namespace kivo_server_place
