// Which way the sort mark drawn in a header's section points, read from the
// header's picture as a person reads it. Main thread.
#pragma once

#include <QHeaderView>
#include <QImage>
#include <QRect>
#include <QString>

namespace sorvel_test {

// What the right third of `section`'s caption draws over the section's own
// background: "up" where the mark's rows widen downwards, "down" where they
// narrow, "none" for no mark.
inline QString sortArrowDrawn(QHeaderView* header, int section) {
    const QImage picture = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int left = header->sectionViewportPosition(section);
    const int width = header->sectionSize(section);
    const QRect area = QRect(left + width * 2 / 3, 0, width - width * 2 / 3, header->height()) &
                       picture.rect();
    if (area.isEmpty())
        return QStringLiteral("none");
    const QRgb background = picture.pixel(area.left(), 1);
    int topInk = 0;
    int bottomInk = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int ink = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            ink += picture.pixel(x, y) != background;
        if (ink == 0)
            continue;
        if (topInk == 0)
            topInk = ink;
        bottomInk = ink;
    }
    if (topInk == bottomInk)
        return QStringLiteral("none");
    return topInk < bottomInk ? QStringLiteral("up") : QStringLiteral("down");
}

}  // namespace sorvel_test
