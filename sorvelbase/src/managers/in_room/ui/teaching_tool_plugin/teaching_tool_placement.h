// Where a teaching-tool panel goes: centred in its host area, and kept in
// proportion when the area changes size. Pure arithmetic on sizes and
// points; every float is checked before it becomes an int.
#pragma once

#include <QPoint>
#include <QSize>

namespace sorvel {
namespace inroom {
namespace mgr {
namespace teaching_tool_placement {

// ((area - size) / 2), truncated toward zero.
QPoint centred(const QSize& area, const QSize& size);

// The position of a panel of `size` at `pos` after its host area went from
// `oldSize` to `newSize`: its centre scaled with the area when the panel
// then still fits, else its nearer edges scaled and the result kept inside
// the new area. An old size without area has no proportion: the position is
// only clamped into the new area.
QPoint posAfterResize(const QSize& newSize, const QSize& oldSize, const QPoint& pos, const QSize& size);

}  // namespace teaching_tool_placement
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
