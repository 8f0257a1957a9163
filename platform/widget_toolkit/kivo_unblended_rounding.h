// A rounded window where nothing blends translucent windows (on X11 without
// a compositing manager): its clear corners would show its opaque
// background, so there it is cut to its rounded rectangle, and it is whole
// again once a compositing manager runs. Main thread only.
#pragma once

class QWidget;

namespace kivo_rounding {

// Keeps `window` cut to a rounded rectangle of `radius` over its whole size
// while unblended, following its size and a compositing manager that starts
// or stops, for as long as it lives.
void roundWhileUnblended(QWidget* window, int radius);

// The same cut whether blended or not, for a window that draws no clear
// corners of its own (a dialog whose sheet rounds its body, which a
// translucent window would not draw).
void keepRounded(QWidget* window, int radius);

}  // namespace kivo_rounding
