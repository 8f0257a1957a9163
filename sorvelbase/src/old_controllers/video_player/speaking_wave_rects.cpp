/*
 * Looks up the place of a speaking wave in a fixed table.
 */
#include "old_controllers/video_player/speaking_wave_rects.h"

#include <QtGlobal>

namespace speaking_wave {

QRectF capsuleRect(Capsule capsule, qreal devicePixelRatio) {
    static const qreal ratios[] = {1, 1.25, 1.5, 1.75, 2};
    // Rows follow the Capsule values, columns the order of ratios: kLargeBadge at 1.25 is
    // rects[1][1], starting at x 7.28.
    static const QRectF rects[3][5] = {
        {{9, 2, 6, 13}, {9, 2.5, 6, 13}, {9, 2.5, 6, 13}, {9, 2, 6, 13}, {9, 2, 6, 13}},
        {{6.5, 1, 4, 9}, {7.28, 1, 4, 9}, {7, 1.5, 4, 9}, {6.5, 1, 4, 9}, {6.5, 1, 4, 9}},
        {{4.5, 1, 3, 6.5},
         {4.8, 1, 3, 6.5},
         {4.7, 1.2, 3, 6.5},
         {4.5, 1, 3, 6.5},
         {4.5, 1, 3, 6.5}},
    };
    // Keeps a value outside the enum from indexing past the table.
    if (capsule < kLargeCentred || capsule > kSeat)
        return QRectF();
    for (int i = 0; i < 5; ++i) {
        if (qFuzzyCompare(devicePixelRatio, ratios[i]))
            return rects[capsule][i];
    }
    return QRectF();
}

}  // namespace speaking_wave
