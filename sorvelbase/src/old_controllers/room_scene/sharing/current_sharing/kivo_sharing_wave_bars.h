// The four white wave bars of a playing media share, as the open-shares
// header and list draw them: 2 px wide, heights 11 - level, 6 + level,
// 12 - level and 5 + level, standing on a base line 16 px below `origin`,
// 4 px apart, the first 1 px right of `origin`. Levels run 0 to 6.
#pragma once

#include <QPoint>

class QPainter;

namespace sharing_wave_bars {

void paint(QPainter* painter, const QPoint& origin, int level);

}  // namespace sharing_wave_bars
