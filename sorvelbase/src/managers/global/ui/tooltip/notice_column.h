// The band across the top of a window that notices at their default place
// (top centre, the default offset down) take. Widgets that stay on screen
// there, such as counts over a shared document, keep out of it so that no
// notice covers them. GUI thread.
#pragma once

class QWidget;

namespace sorvel {
namespace global {
namespace mgr {

// The window y just below a one-line notice at its default place, a gap
// included.
int noticeColumnBottom(QWidget* window);

// Where a widget `height` high whose top would be at window y `top` goes so
// that it meets no notice: `top` itself when it clears the band or when no
// notice shows over the window, else just below the band.
int topClearOfNotices(QWidget* window, int top, int height);

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
