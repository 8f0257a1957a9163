// Where a speaking wave is drawn inside its microphone icon, by icon and
// device pixel ratio (1, 1.25, 1.5, 1.75, 2); any other ratio gives an empty
// rectangle.
#pragma once

#include <QRectF>

namespace speaking_wave {

enum Capsule : int {
    kLargeCentred = 0,  // 24 x 24 icon beside a centred name
    kLargeBadge = 1,    // 16 x 16 icon in a bottom-right name badge
    kSeat = 2,          // 12 x 12 seat icon
};

QRectF capsuleRect(Capsule capsule, qreal devicePixelRatio);

}  // namespace speaking_wave
