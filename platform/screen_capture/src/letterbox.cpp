/*
 * Fits a picture of any shape into an output frame. OutputSize chooses the frame, either the size
 * set by the caller or the smallest 16:9 one around the picture, up to kMaxSide. Letterbox then
 * scales the picture into a frame of given size, centred between black bars.
 */
#include "platform/screen_capture/src/letterbox.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kivo {
namespace capture {

namespace {

// Rounds an odd side up, so 1365 becomes 1366, and caps it at kMaxSide.
int EvenUp(long long side) {
    return static_cast<int>(std::min<long long>(kMaxSide, side + (side & 1)));
}

}  // namespace

void OutputSize(int set_width, int set_height, int width, int height, int* out_width, int* out_height) {
    if (set_width > 0 && set_height > 0) {
        *out_width = set_width;
        *out_height = set_height;
        return;
    }
    const long long w = std::max(width, 1);
    const long long h = std::max(height, 1);
    // The longer side relative to 16:9 is kept and the other grows, rounded up: 1024x768 is too
    // narrow, so the height stays 768 and the width becomes (12288 + 8) / 9 = 1366.
    if (w * 9 >= h * 16) {
        *out_width = EvenUp(w);
        *out_height = EvenUp((w * 9 + 15) / 16);
    } else {
        *out_height = EvenUp(h);
        *out_width = EvenUp((h * 16 + 8) / 9);
    }
}

void Letterbox(const Picture& from, int out_width, int out_height, Picture* to) {
    to->width = out_width;
    to->height = out_height;
    to->pixels.assign(static_cast<size_t>(out_width) * out_height * 4, 0);
    for (size_t i = 3; i < to->pixels.size(); i += 4) {
        to->pixels[i] = 255;
    }
    if (from.width <= 0 || from.height <= 0 || out_width <= 0 || out_height <= 0) {
        return;
    }
    // The larger scale that fits both sides, in whole pixels.
    int width = out_width;
    // Tries the full width first: 1000x500 into 1280x720 gives height 640, hence bars of 40 rows.
    // If the height is too large, the height is filled instead.
    int height = static_cast<int>((static_cast<long long>(from.height) * out_width + from.width / 2) / from.width);
    if (height > out_height) {
        height = out_height;
        width = static_cast<int>((static_cast<long long>(from.width) * out_height + from.height / 2) / from.height);
    }
    // A very flat or thin picture could round to 0, so each side keeps at least one pixel.
    width = std::max(1, std::min(width, out_width));
    height = std::max(1, std::min(height, out_height));
    const int left = (out_width - width) / 2;
    const int top = (out_height - height) / 2;
    if (width == from.width && height == from.height) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(&to->pixels[(static_cast<size_t>(y + top) * out_width + left) * 4],
                        &from.pixels[static_cast<size_t>(y) * from.width * 4], static_cast<size_t>(width) * 4);
        }
        return;
    }
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Samples at pixel centres: shrinking 4 columns to 2 takes columns 1 and 3. The table is
        // worked out once and serves every row.
        columns[x] = static_cast<int>((static_cast<long long>(x) * 2 + 1) * from.width / (2LL * width));
    }
    for (int y = 0; y < height; ++y) {
        const int from_y = static_cast<int>((static_cast<long long>(y) * 2 + 1) * from.height / (2LL * height));
        const unsigned char* row = &from.pixels[static_cast<size_t>(from_y) * from.width * 4];
        unsigned char* out = &to->pixels[(static_cast<size_t>(y + top) * out_width + left) * 4];
        for (int x = 0; x < width; ++x) {
            std::memcpy(out + x * 4, row + static_cast<size_t>(columns[x]) * 4, 4);
        }
    }
}

}  // namespace capture
}  // namespace kivo
