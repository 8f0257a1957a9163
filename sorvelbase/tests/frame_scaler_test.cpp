/*
 * Tests frame_scaler::scaled, which brings a video frame to a given size, mirrored or not, smooth
 * or fast, and may write into a buffer passed in from the previous frame. Smooth results are
 * compared with what QPainter draws from the same synthetic picture, within a small tolerance;
 * mirroring, fast scaling and output formats are checked on pictures whose colours are known
 * beforehand. The buffer tests compare addresses as well as pixels, to tell reuse from a fresh
 * image.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "old_controllers/video_player/player/frame_scaler.h"
#include "support/colour_near.h"

namespace {

// A smooth picture, so that bilinear results of different scalers agree.
QImage gradient(QSize size, QImage::Format format = QImage::Format_RGB32) {
    // Red grows from left to right, green from top to bottom, and blue stays at 128. The integer
    // division keeps values below 255: at x = 639 of 640, red is 255 * 639 / 640 = 254.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), 128));
    return image;
}

QImage qtSmooth(const QImage& frame, QSize size) {
    // The image starts uninitialised, which is fine for opaque frames because the drawing covers
    // it entirely. A translucent frame would blend with undefined pixels.
    QImage shown(size, QImage::Format_RGB32);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), frame);
    return shown;
}

// Gives the largest gap in a single colour channel over the picture; alpha is not compared. It
// walks the size of a, so b must be at least as large, which is why sizes are asserted first.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(FrameScalerTest, SmoothScalingMatchesThePaintersBilinearAtTileSizes) {
    struct Case {
        QSize from, to;
    };
    // Covers an exact half (640x360 to 320x180), uneven reductions, and one enlargement (320x180
    // to 630x354).
    const Case cases[] = {{{640, 360}, {300, 169}}, {{640, 360}, {320, 180}},
                          {{320, 180}, {300, 169}}, {{320, 180}, {630, 354}},
                          {{1280, 720}, {417, 235}}};
    for (const Case& c : cases) {
        const QImage frame = gradient(c.from);
        const QImage shown = frame_scaler::scaled(frame, c.to, false, Qt::SmoothTransformation);
        ASSERT_EQ(shown.size(), c.to);
        EXPECT_EQ(shown.format(), QImage::Format_RGB32);
        EXPECT_LE(largestDifference(shown, qtSmooth(frame, c.to)), 6)
            << c.from.width() << "x" << c.from.height() << " to " << c.to.width();
    }
}

TEST(FrameScalerTest, MirroringSwapsLeftAndRight) {
    QImage halves(640, 360, QImage::Format_RGB32);
    QPainter painter(&halves);
    painter.fillRect(0, 0, 320, 360, Qt::red);
    painter.fillRect(320, 0, 320, 360, Qt::blue);
    // Ends painting before the scaler reads the image.
    painter.end();
    for (Qt::TransformationMode mode : {Qt::SmoothTransformation, Qt::FastTransformation}) {
        const QImage plain = frame_scaler::scaled(halves, {300, 169}, false, mode);
        const QImage mirrored = frame_scaler::scaled(halves, {300, 169}, true, mode);
        // The colour border at 320 of 640 lands at 150 of 300. Columns 20 and 280 are far from it,
        // so smoothing can't mix the colours there.
        EXPECT_TRUE(kivo_testing::colourNear(plain.pixelColor(20, 80), QColor(Qt::red)));
        EXPECT_TRUE(kivo_testing::colourNear(plain.pixelColor(280, 80), QColor(Qt::blue)));
        EXPECT_TRUE(kivo_testing::colourNear(mirrored.pixelColor(20, 80), QColor(Qt::blue)));
        EXPECT_TRUE(kivo_testing::colourNear(mirrored.pixelColor(280, 80), QColor(Qt::red)));
        // Column 0 must match column 299, the last one; a mirror that is off by one could still
        // pass the samples above.
        EXPECT_EQ(mirrored.pixelColor(0, 0), plain.pixelColor(299, 0));
    }
}

TEST(FrameScalerTest, FastScalingPicksWholePixels) {
    // Every other column of a two-colour stripe halves to one colour: a
    // blend of the two would show the scaler interpolated.
    QImage stripes(8, 2, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    const QImage shown = frame_scaler::scaled(stripes, {4, 1}, false, Qt::FastTransformation);
    ASSERT_EQ(shown.size(), QSize(4, 1));
    // Going from 8 columns to 4 is a step of exactly 2, so the picks share one parity: 0, 2, 4, 6
    // are red, 1, 3, 5, 7 blue. Either choice is accepted.
    for (int x = 1; x < 4; ++x)
        EXPECT_EQ(shown.pixel(x, 0), shown.pixel(0, 0));
    const QRgb first = shown.pixel(0, 0);
    EXPECT_TRUE(first == qRgb(255, 0, 0) || first == qRgb(0, 0, 255));
}

TEST(FrameScalerTest, AlphaFramesComePremultipliedOthersConverted) {
    QImage translucent(64, 36, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 0, 0, 128));
    const QImage shown =
        frame_scaler::scaled(translucent, {32, 18}, false, Qt::SmoothTransformation);
    EXPECT_EQ(shown.format(), QImage::Format_ARGB32_Premultiplied);
    const QColor middle = shown.pixelColor(16, 9);
    EXPECT_NEAR(middle.alpha(), 128, 1);
    // Premultiplied storage holds red as about 128 at alpha 128, and pixelColor() divides it back
    // to 255; the tolerance allows for rounding on the way.
    EXPECT_NEAR(middle.red(), 255, 2);

    // RGB888 keeps the opaque gradient's colours unchanged, so the painter's result from the RGB32
    // original serves as the reference.
    const QImage rgb888 = gradient({64, 36}).convertToFormat(QImage::Format_RGB888);
    const QImage converted = frame_scaler::scaled(rgb888, {32, 18}, false, Qt::SmoothTransformation);
    EXPECT_EQ(converted.format(), QImage::Format_RGB32);
    EXPECT_LE(largestDifference(converted, qtSmooth(gradient({64, 36}), {32, 18})), 6);
}

TEST(FrameScalerTest, TheLastFramesBufferTakesTheNextOneUnlessSharedOrOfAnotherShape) {
    const QImage frame = gradient({640, 360});
    const QImage expected = frame_scaler::scaled(frame, {300, 169}, false, Qt::SmoothTransformation);
    for (const bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored" : "plain");
        const QImage want = mirror ? expected.mirrored(true, false) : expected;
        QImage last(300, 169, QImage::Format_RGB32);
        last.fill(Qt::black);
        // constBits() doesn't detach, so this is the address of the buffer that last really holds.
        const uchar* buffer = last.constBits();
        // The move matters: a copy would leave last as a second holder, and the buffer would count
        // as shared.
        const QImage shown =
            frame_scaler::scaled(frame, {300, 169}, mirror, Qt::SmoothTransformation, std::move(last));
        EXPECT_EQ(shown.constBits(), buffer);
        EXPECT_EQ(shown, want);

        // Another holder keeps its pixels.
        QImage held(300, 169, QImage::Format_RGB32);
        held.fill(Qt::black);
        const QImage other = held;
        // Here held is passed as a copy while other refers to the same pixels, so writing in place
        // would change other too.
        const QImage apart =
            frame_scaler::scaled(frame, {300, 169}, mirror, Qt::SmoothTransformation, held);
        EXPECT_NE(apart.constBits(), other.constBits());
        // Blue is 128 throughout the gradient, so this pixel could not be black if the frame had
        // been written here.
        EXPECT_EQ(other.pixel(150, 80), qRgb(0, 0, 0));
        EXPECT_EQ(apart, want);

        // Another size or format is not written into.
        for (const QImage& misfit : {QImage(301, 169, QImage::Format_RGB32),
                                     QImage(300, 169, QImage::Format_ARGB32_Premultiplied)}) {
            // One misfit is a single column too wide, the other has the right size but another
            // format. Both must lead to the same picture as without a buffer.
            const QImage fresh =
                frame_scaler::scaled(frame, {300, 169}, mirror, Qt::SmoothTransformation, misfit);
            EXPECT_EQ(fresh.size(), QSize(300, 169));
            EXPECT_EQ(fresh.format(), QImage::Format_RGB32);
            EXPECT_EQ(fresh, want);
        }
    }
}

// A null source, a size with one zero side and a negative size each give a null image, with
// mirroring and fast mode mixed in, so callers must be ready for a null result.
TEST(FrameScalerTest, NothingToScaleGivesANullImage) {
    EXPECT_TRUE(frame_scaler::scaled(QImage(), {10, 10}, false, Qt::SmoothTransformation).isNull());
    EXPECT_TRUE(frame_scaler::scaled(gradient({8, 8}), {0, 10}, true, Qt::SmoothTransformation)
                    .isNull());
    EXPECT_TRUE(frame_scaler::scaled(gradient({8, 8}), {-1, -1}, false, Qt::FastTransformation)
                    .isNull());
}

}  // namespace
