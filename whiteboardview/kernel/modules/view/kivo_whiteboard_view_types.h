// Values the whiteboard view widget and its courseware views share: the
// scroll position they report and the point wheel zoom keeps in place.
// Plain values; any thread.
#pragma once

#include <QMetaType>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

// A whiteboard's scroll position: fractions 0 to 1 of each scroll range.
// Reached through KivoWhiteboardView::ScrollValue.
struct KivoWhiteboardScrollValue {
    double horizontal = 0.0;
    double vertical = 0.0;
};

// Any value but 0 keeps the point under the pointer.
enum KivoScaleViewAnchor : qint32 {
    kScaleViewAnchorCenter = 0,
    kScaleViewAnchorMouse = 1,
};

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoWhiteboardScrollValue)
