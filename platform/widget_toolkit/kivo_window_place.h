// Showing a hidden top-level window again where it was. A window manager
// places a window it maps anew, from the position hint of its first map
// rather than where the window stood when it was hidden (the user may have
// moved it since); a move asked for after the map reaches it next and
// stands. Elsewhere than on X11 the window shows at its own place.
//
// Main thread only; needs a QApplication.
#pragma once

class QRect;
class QWidget;

namespace kivo_window_place {

// Shows `window` with `place` as its geometry (QWidget::geometry's terms).
void showAt(QWidget* window, const QRect& place);

}  // namespace kivo_window_place
