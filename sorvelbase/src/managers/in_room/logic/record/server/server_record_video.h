// The server recording's video configuration for a record window: the
// capture size from the window's scaled size, capped by the room's screen
// share limit, and the bitrate and frame rate of that size. The local screen
// share takes its sizes, bitrates and rates from the same tables. Pure
// functions.
#pragma once

#include <QRect>
#include <QSize>

#include "engine/kivo_strata_define.h"

class QScreen;

namespace server_record_video {

// The capture size for a scaled window size, by its area (320x180 up to
// 3840x2160).
QSize captureSizeFor(const QSize& scaled);
// `size` when its area is below the limit's, else the limit. An empty limit
// (the room set none) keeps the size.
QSize capped(const QSize& size, const QSize& limit);
int bitrateFor(const QSize& size);    // kbps
// A screen's size in pixels: `points` times `ratio`, rounded, then each side
// down to an even number (1365x767 gives 1364x766).
QSize evenPixelSize(const QSize& points, qreal ratio);
int frameRateFor(const QSize& size);  // frames a second

struct Plan {
    QSize size;         // capture and encode size
    int frameRate = 0;  // of the capture
    KIVO::STRATA::KivoVideoConfig config;  // for the record channel
};
// The plan for a window of `points` shown at `pixelRatio` (an invalid size:
// 1920x1080), capped by the room's `limit`; the encoder's frame rate is also
// bound by `maxFps` when that is positive.
Plan planFor(const QSize& points, qreal pixelRatio, const QSize& limit, int maxFps);

// The screen showing most of `rect` (an earlier screen wins a tie); the
// primary screen when none does.
QScreen* screenFromRect(const QRect& rect);

}  // namespace server_record_video
