/*
 * Compares two frames tile by tile and turns the tiles that differ into a short list of pixel
 * rectangles. One pass over the tile rows marks the changed tiles, joins neighbours into runs, and
 * for each run either lengthens a rectangle that ended in the row above or begins a new one. No
 * state outlives a call.
 */
#include "runtime/kivo_qcef_frame_diff.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace KivoQCefFrameDiff {

namespace {

// Marks the tiles of one tile row whose pixels differ.
void changedTilesOfRow(const QImage& a,
                       const QImage& b,
                       int top,
                       int bottom,
                       std::vector<char>* changed) {
    const int width = a.width();
    const int bytesPerPixel = a.depth() / 8;
    // Counts pixel bytes only. Scan lines may be padded at the end, and the padding must not count
    // as a difference.
    const int lineBytes = width * bytesPerPixel;
    const int tiles = static_cast<int>(changed->size());
    // Tiles not yet found changed. At zero the remaining lines can add nothing, so the loop ends
    // early.
    int remaining = tiles;
    for (int y = top; y < bottom && remaining > 0; ++y) {
        const uchar* la = a.constScanLine(y);
        const uchar* lb = b.constScanLine(y);
        // Most lines of most frames are unchanged: one comparison settles them.
        if (std::memcmp(la, lb, lineBytes) == 0)
            continue;
        for (int t = 0; t < tiles; ++t) {
            if ((*changed)[t])
                continue;
            const int x0 = t * kTileSize * bytesPerPixel;
            // The last tile may be narrower: at 100 pixels of 4 bytes, tile 1 covers bytes 256 to
            // 400, not 512.
            const int x1 = std::min(lineBytes, (t + 1) * kTileSize * bytesPerPixel);
            if (std::memcmp(la + x0, lb + x0, x1 - x0) != 0) {
                (*changed)[t] = 1;
                --remaining;
            }
        }
    }
}

}  // namespace

QVector<QRect> dirtyRects(const QImage& previous, const QImage& current) {
    if (current.isNull())
        return {};
    const QRect whole(QPoint(0, 0), current.size());
    // Pixels smaller than a byte cannot be compared by byte offsets, so such frames also count as
    // changed everywhere.
    if (previous.isNull() || previous.size() != current.size() ||
        previous.format() != current.format() || current.depth() % 8 != 0) {
        return {whole};
    }
    const int width = current.width();
    const int height = current.height();
    const int tilesX = (width + kTileSize - 1) / kTileSize;
    const int tilesY = (height + kTileSize - 1) / kTileSize;

    QVector<QRect> rects;
    // Rectangles still growing downwards, by their run's tile columns.
    struct Open {
        int first;
        int last;
        int index;  // in rects
    };
    std::vector<Open> open;
    std::vector<Open> next;
    std::vector<char> changed(tilesX);
    for (int ty = 0; ty < tilesY; ++ty) {
        const int top = ty * kTileSize;
        const int bottom = std::min(height, top + kTileSize);
        std::fill(changed.begin(), changed.end(), 0);
        changedTilesOfRow(previous, current, top, bottom, &changed);
        next.clear();
        for (int t = 0; t < tilesX;) {
            if (!changed[t]) {
                ++t;
                continue;
            }
            int last = t;
            while (last + 1 < tilesX && changed[last + 1])
                ++last;
            // Both ends must match. Tiles 2 to 4 below a run of 2 to 5 start a new rectangle, so
            // rectangles never overlap.
            auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                return o.first == t && o.last == last;
            });
            if (same != open.end()) {
                // QRect's bottom is inclusive, hence the minus one.
                rects[same->index].setBottom(bottom - 1);
                next.push_back(*same);
            } else {
                const int left = t * kTileSize;
                const int right = std::min(width, (last + 1) * kTileSize);
                rects.append(QRect(left, top, right - left, bottom - top));
                next.push_back({t, last, rects.size() - 1});
            }
            t = last + 1;
        }
        // Only this row's runs can grow further; a rectangle not continued here keeps its height.
        open.swap(next);
    }
    if (rects.size() > kMaxRects) {
        QRect box;
        for (const QRect& r : rects)
            box |= r;
        return {box};
    }
    return rects;
}

}  // namespace KivoQCefFrameDiff
