// The page renders both drawing paths must agree on (in place with a
// QGuiApplication, through an image without one), over sub/1.pdf of
// page_files.py: exact solid colours of the red/blue page at offsets and
// scales, in both byte orders, the rotated page and the transparency group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docsview/pdf/kivo_pdf.h"
#include "docsview/pdf/kivo_pdf_codes.h"
#include "docsview/tests/page_files_fixture.h"

namespace kivo_docs_testing {

struct Rgba {
    int r, g, b, a;
};

// The pixel at (x, y) of a width-wide render in the given byte order.
inline Rgba PixelAt(const std::vector<unsigned char>& pixels, int width, int x, int y, bool rgba) {
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return rgba ? Rgba{p[0], p[1], p[2], p[3]} : Rgba{p[2], p[1], p[0], p[3]};
}

// Pixels of rows [from, to) and columns [left, right) that differ from `want`.
inline int CountOff(const std::vector<unsigned char>& pixels, int width, int from, int to,
                    Rgba want, bool rgba, int left = 0, int right = -1) {
    int off = 0;
    for (int y = from; y < to; ++y) {
        for (int x = left; x < (right < 0 ? width : right); ++x) {
            const Rgba p = PixelAt(pixels, width, x, y, rgba);
            off += p.r != want.r || p.g != want.g || p.b != want.b || p.a != want.a;
        }
    }
    return off;
}

inline void ExpectSolidSlicesInBothByteOrders() {
    const KIVO::EncryptInfo head{1024};
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        black{0, 0, 0, 255};
    // Page 0 drawn at page_width x page_height, seen from (x, y): rows above
    // `split` are red left of `column`, green right of it; the rest blue.
    const struct {
        int page_width, page_height, x, y, width, height, split, column;
    } slices[] = {
        {200, 400, 0, 0, 200, 200, 200, 100},  {200, 400, 0, 200, 200, 200, 0, 0},
        {200, 400, 50, 150, 100, 100, 50, 50}, {400, 800, 0, 350, 400, 100, 50, 200},
        {400, 800, 150, 0, 100, 50, 50, 50},   {400, 800, -7, -3, 40, 30, 30, 40},
    };
    for (bool rgba : {false, true}) {
        SCOPED_TRACE(rgba ? "RGBA" : "BGRA");
        // A handler keeps the byte order it was made with: this one goes with `pdf`.
        ASSERT_FALSE(PageFilesCache().empty());
        KIVO::PDF pdf("sub/1.pdf", kPageFilesId, &head, rgba);
        ASSERT_EQ(pdf.Init(), KIVO::kPdfSuccess);
        for (const auto& s : slices) {
            SCOPED_TRACE(testing::Message() << s.page_width << "x" << s.page_height << " at "
                                            << s.x << "," << s.y);
            std::vector<unsigned char> pixels(static_cast<size_t>(s.width) * s.height * 4, 0x5a);
            unsigned char* buffer = pixels.data();
            uint32_t length = 0;
            ASSERT_EQ(pdf.LoadPage(buffer, length, 0, s.width, s.height, s.page_width,
                                   s.page_height, s.x, s.y),
                      KIVO::kPdfSuccess);
            EXPECT_EQ(length, pixels.size());
            EXPECT_EQ(CountOff(pixels, s.width, 0, s.split, red, rgba, 0, s.column), 0);
            EXPECT_EQ(CountOff(pixels, s.width, 0, s.split, green, rgba, s.column), 0);
            EXPECT_EQ(CountOff(pixels, s.width, s.split, s.height, blue, rgba), 0);
        }
        // /Rotate 90 swaps the page's size and turns what is drawn.
        int width = 0, height = 0;
        ASSERT_EQ(pdf.GetPageSize(2, width, height), KIVO::kPdfSuccess);
        EXPECT_EQ(width, 100);
        EXPECT_EQ(height, 200);
        std::vector<unsigned char> rotated(100 * 200 * 4);
        unsigned char* buffer = rotated.data();
        uint32_t length = 0;
        ASSERT_EQ(pdf.LoadPage(buffer, length, 2, 100, 200, 100, 200, 0, 0), KIVO::kPdfSuccess);
        EXPECT_EQ(CountOff(rotated, 100, 0, 200, black, rgba), 0);
        // Half-transparent red in a transparency group, over white.
        std::vector<unsigned char> group(50 * 50 * 4);
        buffer = group.data();
        ASSERT_EQ(pdf.LoadPage(buffer, length, 3, 50, 50, 50, 50, 0, 0), KIVO::kPdfSuccess);
        const Rgba centre = PixelAt(group, 50, 25, 25, rgba);
        EXPECT_EQ(centre.r, 255);
        EXPECT_NEAR(centre.g, 128, 2);
        EXPECT_NEAR(centre.b, 128, 2);
        EXPECT_EQ(centre.a, 255);
    }
}

}  // namespace kivo_docs_testing
