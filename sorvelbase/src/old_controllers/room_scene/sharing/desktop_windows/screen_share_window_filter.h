// The one rule that keeps a desktop window of a local screen share out of
// the shared picture: with `exclude` the window's native window is marked
// for the capture library for the widget's life (a later native window
// takes the mark over); without it nothing changes. The third argument is
// kept for the callers and ignored. Null is ignored. Main thread only.
#pragma once

class QWidget;

namespace screen_share_window_filter {

void filterWindowWhenScreenShare(QWidget* window, bool exclude, bool);
// The same rule with `exclude` set, for callers that always keep it out.
void keepOutOfSharing(QWidget* window);

}  // namespace screen_share_window_filter
