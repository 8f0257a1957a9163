// Where a top-level window takes pointer input. A window that covers the
// screen but shows only a few parts (a frame and its tool bar) would take
// every click meant for the windows beneath; its input shape lets those
// clicks through while it still paints the whole window. Only the X server
// knows input shapes: elsewhere nothing changes.
//
// Main thread only; needs a QApplication.
#pragma once

class QRegion;
class QWidget;

namespace kivo_input_shape {

// Pointer input reaches `window` (made native when needed) only inside
// `region`, in the window's own coordinates; the rest goes to what lies
// beneath. Painting is not touched. False off X11 or for a null window.
bool setInputRegion(QWidget* window, const QRegion& region);

// The whole window takes pointer input again.
void clearInputRegion(QWidget* window);

}  // namespace kivo_input_shape
