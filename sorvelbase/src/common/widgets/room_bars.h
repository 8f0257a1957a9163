// The bars of a room window (its top and bottom tool bars): in full screen
// they float over the content, and what a person reads or presses there (a
// tile's name badge, an open panel) keeps clear of them. A bar is marked
// once; the shown bars count, faded or not. Main thread.
#pragma once

#include <QRect>

class QWidget;

namespace room_bars {

void mark(QWidget* bar);

// The part of `widget` (its own rectangle) that no shown bar of its window
// lies over: a bar over its upper half takes the part above the bar's
// bottom, one over its lower half the part below the bar's top.
QRect clearArea(const QWidget* widget);

}  // namespace room_bars
