// What the screen shows in an area, read off the X server (a window's own
// grab paints itself right even where the screen shows something else), and
// its colours. Main thread, with a QGuiApplication on the display.
#pragma once

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace kivo_testing {

// The screen's pixels in `area` (global coordinates).
inline QImage grabScreen(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QImage();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

struct Colours {
    int distinct = 0;
    QRgb dominant = 0;
    int contrast = 0;  // lightness of the farthest pixel from the dominant one
};

// The colour counted most often; black for none.
inline QRgb commonest(const QHash<QRgb, int>& counts) {
    QRgb colour = 0xff000000u;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            colour = it.key();
        }
    }
    return colour;
}

inline Colours colours(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    Colours found;
    found.distinct = counts.size();
    found.dominant = commonest(counts);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        found.contrast = std::max(found.contrast, std::abs(qGray(it.key()) - qGray(found.dominant)));
    return found;
}

}  // namespace kivo_testing
