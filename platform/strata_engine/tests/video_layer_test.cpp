// The base layer's picture: every pixel the rounded average of its 2 x 2
// block, whatever the size and stride, with pixel (0,0) kept as it was.
#include "platform/strata_engine/src/video_layer.h"

#include <gtest/gtest.h>

#include <random>

namespace kivo {
namespace strata {
namespace {

TEST(VideoLayerTest, EachPixelAveragesItsBlockAndTheCornerIsKept) {
    struct Size {
        int width;
        int height;
        int padding;  // bytes past each row
    };
    // One-pixel sides, odd sides, rows wider than the four-pixel steps and
    // rows with bytes after them.
    const Size sizes[] = {{1, 1, 0}, {1, 5, 0}, {5, 1, 0},   {6, 2, 0},
                          {7, 3, 4}, {9, 4, 0}, {11, 3, 12}, {640, 360, 0}};
    std::mt19937 random(7);
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const size_t stride = static_cast<size_t>(size.width) * 4 + size.padding;
        std::vector<unsigned char> frame(stride * size.height);
        for (unsigned char& byte : frame) {
            byte = static_cast<unsigned char>(random());
        }
        const HalfFrame half = HalveFrame(frame.data(), size.width, size.height, stride);
        ASSERT_EQ(half.width, std::max(1, size.width / 2));
        ASSERT_EQ(half.height, std::max(1, size.height / 2));
        ASSERT_EQ(half.pixels.size(), static_cast<size_t>(half.width) * half.height * 4);
        int wrong = 0;
        for (int y = 0; y < half.height; ++y) {
            for (int x = 0; x < half.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int column, int row) {
                        column = std::min(column, size.width - 1);
                        row = std::min(row, size.height - 1);
                        return frame[static_cast<size_t>(row) * stride + column * 4 + c];
                    };
                    const int expected =
                        x == 0 && y == 0
                            ? frame[c]
                            : (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                               at(2 * x + 1, 2 * y + 1) + 2) / 4;
                    wrong += half.pixels[(static_cast<size_t>(y) * half.width + x) * 4 + c] !=
                             expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(HalveFrame(nullptr, 4, 4, 16).pixels.empty());
    unsigned char pixel[4] = {1, 2, 3, 4};
    EXPECT_TRUE(HalveFrame(pixel, 0, 1, 4).pixels.empty());
}

}  // namespace
}  // namespace strata
}  // namespace kivo
