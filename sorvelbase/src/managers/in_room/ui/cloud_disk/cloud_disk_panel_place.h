// Where the cloud-disk panel lies over the room window that holds it: at
// the window's right edge, between its bars (no taller than they leave),
// and moved left of the shared page's close button and of the board's tool
// column wherever it would otherwise lie over them, so that the share can be
// closed and drawn on while the disk is open. The panel keeps that rule
// while the window is resized. Main thread.
#pragma once

#include <QRect>

class QWidget;

namespace cloud_disk_panel_place {

// The panel's place in `room`'s coordinates.
QRect placeIn(QWidget* panel, const QWidget* room);

// Makes `panel` a child of `room` placed as above, shows it over the
// room's other panels, and places it again each time `room` is resized.
void showIn(QWidget* panel, QWidget* room);

}  // namespace cloud_disk_panel_place
