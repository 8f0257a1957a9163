// Maximising, full screen and restoring a top-level window where no window
// manager does the placing. A window manager places a window for its
// states; on an X display without one, the toolkit only records the state
// (full screen grows the window where it stands, maximise changes nothing):
// there the window is placed here, over its screen for full screen, over the
// screen's available area when maximised, and back to the place it had
// before either when it leaves them.
//
// Main thread only; needs a QApplication.
#pragma once

#include <Qt>

class QWidget;

namespace kivo_window_states {

// Whether a window manager runs on the display (on X11, a client holds the
// screen's WM_S selection); true off X11, where the platform places windows.
bool windowManagerRuns();

// Whether the top-level `window` stands on the screen now, as the display
// server has it: the toolkit's minimised flag can outlive a minimise that a
// window manager undid (a window list brought the window back).
bool isOnScreen(const QWidget* window);
// Makes the window's next map start it normal, not minimised: the toolkit
// keeps the iconic start it wrote when the window was minimised by its own
// button, also once the window manager brought it back.
void startNormal(QWidget* window);

// Gives the top-level `window` the states `states` (only its full-screen and
// maximised flags are placed), as QWidget::setWindowState does.
void setWindowStates(QWidget* window, Qt::WindowStates states);

}  // namespace kivo_window_states
