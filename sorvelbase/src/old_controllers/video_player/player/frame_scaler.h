// A video frame scaled for its tile in one pass of libyuv's SIMD scaler
// (QPainter's bilinear path gathers pixels one at a time, several times
// slower on the frame sizes tiles show). Its horizontal filter may leave a
// channel up to two levels low. Any thread; no shared state.
#pragma once

#include <QImage>
#include <QSize>

namespace frame_scaler {

// `frame` scaled to exactly `size` pixels, left-right mirrored when asked:
// RGB32 for a frame without alpha, premultiplied ARGB32 otherwise (other
// formats are converted first). Smooth is bilinear, otherwise nearest
// pixel. An empty size or a null frame gives a null image. The pixels go
// into `into`'s buffer where it has that size and format and nothing else
// shares it (a tile's last frame): a fresh buffer of a frame's size is
// mapped anew and its pages faulted in on the main thread, frame by frame.
QImage scaled(const QImage& frame,
              QSize size,
              bool mirror,
              Qt::TransformationMode transform,
              QImage into = QImage());

}  // namespace frame_scaler
