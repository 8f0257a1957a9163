// Black bars: a picture scaled to fit an output size, keeping its aspect
// ratio, centred on black.
#pragma once

#include "platform/screen_capture/src/desktop.h"

namespace kivo {
namespace capture {

constexpr int kMaxSide = 16384;

// The output size for a picture of width x height: `width`/`height` of the
// set size when both are non-zero, else the smallest 16:9 size of even
// sides that holds the picture unscaled.
void OutputSize(int set_width, int set_height, int width, int height, int* out_width, int* out_height);

// `from` fitted into out_width x out_height (nearest pixel), into `to`.
void Letterbox(const Picture& from, int out_width, int out_height, Picture* to);

}  // namespace capture
}  // namespace kivo
