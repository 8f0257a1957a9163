// Whether the X server shows a window as the window draws itself: a window
// that paints nothing shows black (or nothing) on the screen while its own
// grab is whole. Main thread, with the window shown on the display.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include "testing/screen_colours.h"

namespace sorvel_test {

// Where the screen at `shown` (the window's inside on the screen) differs
// from what `window` draws, at most `limit` places, as "x,y screen/expected";
// empty when it shows the window's own picture. Where the grab is clear or
// the window's shape cuts it, the screen must show `under` when it is valid
// and is not looked at otherwise; pixels the grab draws half-clear (a
// rounded outline's edge) are passed.
inline QStringList screenDifferences(QWidget* window, const QRect& shown, const QColor& under, int limit) {
    const QImage screen = kivo_testing::grabScreen(shown);
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion shape = window->mask().isEmpty() ? QRegion(window->rect()) : window->mask();
    QStringList found;
    int count = 0;
    for (int y = 0; y < screen.height() && y < own.height(); ++y) {
        for (int x = 0; x < screen.width() && x < own.width(); ++x) {
            const QRgb drawn = own.pixel(x, y);
            QColor expected;
            if (!shape.contains(QPoint(x, y)) || qAlpha(drawn) == 0)
                expected = under;
            else if (qAlpha(drawn) == 255)
                expected = QColor(drawn);
            if (!expected.isValid())
                continue;
            const QColor seen(screen.pixel(x, y));
            if (seen.rgb() == expected.rgb())
                continue;
            if (++count <= limit)
                found << QStringLiteral("%1,%2 %3/%4").arg(x).arg(y).arg(seen.name(), expected.name());
        }
    }
    if (count > limit)
        found << QStringLiteral("%1 pixels in all").arg(count);
    return found;
}

}  // namespace sorvel_test
