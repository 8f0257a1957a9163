// Where two frames of the same size differ, as few rectangles: the frames are
// compared in 64 × 64 tiles, changed tiles are merged into runs along each
// tile row and runs of equal extent into rectangles down the rows. More than
// kMaxRects rectangles become their bounding box. Frames of different sizes
// or formats differ everywhere. Pure function; any thread.
#pragma once

#include <QImage>
#include <QRect>
#include <QVector>

#include "kivo_qcef_export.h"

namespace KivoQCefFrameDiff {

constexpr int kTileSize = 64;
constexpr int kMaxRects = 16;

// Empty when nothing changed; the whole frame when `previous` is null.
KIVO_QCEF_API QVector<QRect> dirtyRects(const QImage& previous, const QImage& current);

}  // namespace KivoQCefFrameDiff
