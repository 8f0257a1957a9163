// What a notice over a room window keeps clear of beyond the window's
// texts, fields and buttons: the tiles' name badges, the window's title and
// tool bars, and, while something is shared, the tiles beside it (the strip
// over the shared page), whose faces and names a notice would hide. GUI
// thread.
#pragma once

#include <QVector>

#include "platform/widget_toolkit/kivo_notice_placement.h"

class QWidget;

namespace sorvel {
namespace global {
namespace mgr {

// In `window`'s coordinates; empty for a window that is not a room window.
QVector<kivo_notice_placement::Obstacle> roomNoticeObstacles(const QWidget* window);

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
