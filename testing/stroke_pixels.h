// Reads a stroke back from a grabbed picture: which sample points along a
// polyline have the stroke's colour within a few pixels. Antialiasing blends
// a stroke's edges, so each sample looks at a small square around it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QVector>

#include <algorithm>
#include <cstdlib>

namespace kivo_testing {

inline bool nearColour(QRgb seen, QRgb wanted, int tolerance) {
    return std::abs(qRed(seen) - qRed(wanted)) <= tolerance &&
           std::abs(qGreen(seen) - qGreen(wanted)) <= tolerance &&
           std::abs(qBlue(seen) - qBlue(wanted)) <= tolerance;
}

// Points every `step` pixels along each segment, the vertices included.
inline QVector<QPoint> samplesAlong(const QVector<QPoint>& path, int step = 4) {
    QVector<QPoint> samples;
    for (int i = 0; i + 1 < path.size(); ++i) {
        const QPoint from = path[i];
        const QPoint to = path[i + 1];
        const int length = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        const int steps = std::max(1, length / std::max(1, step));
        for (int s = 0; s <= steps; ++s)
            samples.append(from + (to - from) * s / steps);
    }
    return samples;
}

// The samples along the path with no pixel of `colour` within `radius`.
inline QVector<QPoint> samplesWithoutColour(const QImage& image, const QVector<QPoint>& path,
                                            QRgb colour, int step = 4, int radius = 2,
                                            int tolerance = 40) {
    QVector<QPoint> missing;
    const auto inked = [&](QPoint at) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (image.valid(p) && nearColour(image.pixel(p), colour, tolerance)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const QPoint& at : samplesAlong(path, step)) {
        if (!inked(at)) {
            missing.append(at);
        }
    }
    return missing;
}

}  // namespace kivo_testing
