// The look of a short notice: white text on a dark plate, alike over the
// room and in the demo's light windows, so that it never reads as one more
// button or field of the window it shows over. Header-only. Main thread.
#pragma once

#include <QString>

namespace kivo_notice_plate {

// For a notice drawn inside a window: the plate blends with what lies under it.
inline QString blendedSheet(const QString& selector) {
    return QStringLiteral("%1 { background-color: rgba(0, 0, 0, 180); color: white; "
                          "border-radius: 4px; padding: 6px 12px; }")
        .arg(selector);
}

// For a notice that is a window of its own, which nothing blends: the
// blended plate as it shows over a white window, its labels in white.
inline QString opaqueSheet(const QString& selector) {
    return QStringLiteral("%1 { background-color: #4b4b4b; border-radius: 4px; } "
                          "%1 QLabel { color: white; background: transparent; }")
        .arg(selector);
}

}  // namespace kivo_notice_plate
