// What the room's docked chat lines must never lie over: a widget that a
// person reads or presses (a tile's name badge and buttons, a shared page)
// is marked here, and the chat list finds the marked widgets under it.
// Main thread.
#pragma once

#include <QRect>
#include <QVector>

class QWidget;

namespace chat_clear_area {

void mark(QWidget* widget);
// The marked widgets of `list`'s window that show, as rectangles in `list`'s
// frame, cut to it; those outside it are left out, and so are those under
// half of it or more (a shared page the list lies over: no line could keep
// clear of it).
QVector<QRect> under(const QWidget* list);

}  // namespace chat_clear_area
