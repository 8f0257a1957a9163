/*
 * Paints one frame of the wave from the given level alone and keeps no state, so the caller does
 * the animating.
 */
#include "old_controllers/room_scene/sharing/current_sharing/kivo_sharing_wave_bars.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace sharing_wave_bars {

void paint(QPainter* painter, const QPoint& origin, int level) {
    // Neighbours move in opposite directions: level 0 gives 11, 6, 12, 5 and level 6 gives 5, 12,
    // 6, 11.
    const int heights[] = {11 - level, 6 + level, 12 - level, 5 + level};
    const QColor white(QStringLiteral("#FFFFFF"));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(white);
    painter->setBrush(white);
    for (int i = 0; i < 4; ++i) {
        const int height = heights[i];
        painter->drawRoundedRect(
            QRectF(origin.x() + 1 + 4 * i, origin.y() + 16 - height, 2, height), 1, 1);
    }
    painter->restore();
}

}  // namespace sharing_wave_bars
