/*
 * Works out panel positions from sizes and points alone. After a resize the panel's centre is
 * scaled by the ratio of new to old area; if that leaves the panel partly outside, the nearer edge
 * on each axis is scaled instead and the result clamped. Both routes compute in float and return
 * to int through one guarded conversion.
 */
#include "managers/in_room/ui/teaching_tool_plugin/teaching_tool_placement.h"

#include <cmath>
#include <limits>

#include "common/log/preformatted_line.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace teaching_tool_placement {

namespace {

// Truncates toward zero; a value out of range (or not finite) never reaches
// the conversion, which would be undefined.
int truncated(float value) {
    if (!std::isfinite(value))
        return 0;
    // float(INT_MAX) rounds up to 2147483648, one past the int range, so equality must be caught
    // here as well.
    if (value >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= float(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// The lower bound is applied last, so a panel longer than its area starts at 0: length 500 in area
// 400 gives at most -100, then 0.
int clampedInto(int position, int length, int area) {
    return qMax(0, qMin(position, area - length));
}

bool fits(const QPoint& at, const QSize& size, const QSize& area) {
    return at.x() >= 0 && at.y() >= 0 && at.x() + size.width() <= area.width() &&
           at.y() + size.height() <= area.height();
}

}  // namespace

QPoint centred(const QSize& area, const QSize& size) {
    return QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

QPoint posAfterResize(const QSize& newSize, const QSize& oldSize, const QPoint& pos, const QSize& size) {
    if (oldSize.width() <= 0 || oldSize.height() <= 0) {
        return QPoint(clampedInto(pos.x(), size.width(), newSize.width()),
                      clampedInto(pos.y(), size.height(), newSize.height()));
    }
    const float xRate = float(newSize.width()) / float(oldSize.width());
    const float yRate = float(newSize.height()) / float(oldSize.height());
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    // A panel 200 wide at x 100, area 1000 to 500: centre 200 scales to 100, less 100 gives 0,
    // which fits.
    const QPoint candidate(truncated(float(pos.x() + halfWidth) * xRate) - halfWidth,
                           truncated(float(pos.y() + halfHeight) * yRate) - halfHeight);
    // Both axes must fit; one that does not sends both through the edge route.
    if (fits(candidate, size, newSize))
        return candidate;

    const int right = pos.x() + size.width() - 1;
    const int bottom = pos.y() + size.height() - 1;
    const bool nearLeft = pos.x() < oldSize.width() - right;
    const bool nearTop = pos.y() < oldSize.height() - bottom;
    const int anchorX = nearLeft ? pos.x() : right;
    // Area 1000 to 500 with a panel 400 wide at 600: the centre route gives 200 and overruns, so
    // right edge 999 scales to 499.5, less 400 leaves 99.
    const int anchorY = nearTop ? pos.y() : bottom;
    const int offsetX = nearLeft ? 0 : -size.width();
    const int offsetY = nearTop ? 0 : -size.height();
    HALLA_LINE("TeachingTool", "x:%d y:%d xRate:%g yRate:%g width:%d height:%d", anchorX, anchorY,
               double(xRate), double(yRate), offsetX, offsetY);
    // A panel that already stood outside its old area would land outside
    // the new one, where nobody could drag it back.
    return QPoint(clampedInto(truncated(float(anchorX) * xRate + float(offsetX)), size.width(),
                              newSize.width()),
                  clampedInto(truncated(float(anchorY) * yRate + float(offsetY)), size.height(),
                              newSize.height()));
}

}  // namespace teaching_tool_placement
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
