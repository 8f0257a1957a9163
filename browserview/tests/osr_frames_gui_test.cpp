// Frames of a real off-screen page: dirty rectangles of a moving element,
// silence of a still page, what the raster viewport shows, resizes, hiding,
// transparency, and the end of the hidden page with its view.
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QQuickWidget>
#include <QQuickWindow>

#include "manager/kivo_qcef_manager_p.h"
#include "support/captured_warnings.h"
#include "support/osr_fixture.h"
#include "view/kivo_qcef_osr_raster_view.h"

using namespace browserview_testing;
using kivo_testing::spinFor;
using kivo_testing::waitUntil;

namespace {

// The region merges the rectangles first, so that overlapping parts count once: two of 10 × 10
// that share half of their area give 150, not 200.
int area(const QVector<QRect>& rects) {
    QRegion region;
    for (const QRect& r : rects)
        region += r;
    int total = 0;
    for (const QRect& r : region)
        total += r.width() * r.height();
    return total;
}

// Where the page's blue box is in a frame (its bounding box), or a null rectangle.
QRect blueBox(const QImage& frame) {
    QRect box;
    // Looks at the top 60 rows and at every second pixel only, which keeps the search quick over
    // many frames; the box is exact to two pixels.
    for (int y = 0; y < qMin(frame.height(), 60); y += 2) {
        for (int x = 0; x < frame.width(); x += 2) {
            // Wide limits instead of one exact colour, so blended pixels at the edge of the box do
            // not have to match.
            const QColor c = frame.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                box |= QRect(x, y, 2, 2);
        }
    }
    return box;
}

class OsrFramesTest : public OsrViewFixture {};

// A moved element dirties two places, the one it left and the one it reached. Were the old place
// missing, a viewport that repaints just the rectangles would keep a trail of the box.
TEST_F(OsrFramesTest, MovingElementGivesSmallRectanglesCoveringOldAndNewPlace) {
    makeView(QSize(1280, 720));
    ASSERT_TRUE(load(QUrl("qrc:///animated.html")));
    // The first frame (and any after a size change) is whole.
    ASSERT_TRUE(waitForFrame([](const Frame& f) { return f.whole(); }));
    // Drops the whole first frame, which would break the area limit below.
    frames->clear();
    ASSERT_TRUE(waitUntil([&] { return frames->frames.size() >= 10; }, kPageTimeoutMs));
    QRect previous;
    int checked = 0;
    for (size_t i = 0; i < frames->frames.size(); ++i) {
        const Frame& f = frames->frames[i];
        // A quarter of the view, 230400 of its 921600 pixels, is far more than the small box needs
        // and far less than a whole frame.
        EXPECT_LT(area(f.rects), 1280 * 720 / 4) << i;
        const QRect box = blueBox(f.image);
        // Compares only frames between which the box was found twice and had moved; there is
        // nothing to cover otherwise.
        if (!previous.isNull() && !box.isNull() && box != previous) {
            QRegion covered;
            for (const QRect& r : f.rects)
                covered += r;
            EXPECT_TRUE(covered.contains(previous)) << i;
            EXPECT_TRUE(covered.contains(box)) << i;
            ++checked;
        }
        previous = box;
    }
    // Without this the loop could pass with no pair ever compared.
    EXPECT_GT(checked, 3);
    // Frames come at most at the frame rate.
    const int rate = rendererOf(view.get())->frameRate();
    EXPECT_GE(rate, 30);
    frames->clear();
    spinFor(1000);
    // Two frames beyond the rate are allowed for those that fall on the edges of the second: at a
    // rate of 30, up to 32.
    EXPECT_LE(int(frames->frames.size()), rate + 2);
}

TEST_F(OsrFramesTest, StillPageGivesNoFrameAfterItsFirstAndViewportShowsThePage) {
    makeView(QSize(320, 200));
    ASSERT_TRUE(load(QUrl("qrc:///index.html")));
    // The page's red background reaches the viewport.
    ASSERT_TRUE(waitForFrame([](const Frame& f) {
        // Sampled in the middle column, five pixels above the lower edge, and only for a strong
        // red.
        return f.image.pixelColor(f.image.width() / 2, f.image.height() - 5).red() > 200;
    }));
    // Lets late frames of the load arrive before the frames are cleared and the quiet time is
    // measured.
    spinFor(500);
    frames->clear();
    const int grabs = rendererOf(view.get())->grabCount();
    spinFor(800);
    EXPECT_TRUE(frames->frames.empty()) << frames->frames.size();
    // Nor is it grabbed: a grab's own render is no reason for the next.
    EXPECT_LE(rendererOf(view.get())->grabCount() - grabs, 2);
    // Asked to, the runtime paints the whole view again.
    browserOf(view.get())->Invalidate(KivoQCefRenderHandler::PET_VIEW);
    ASSERT_TRUE(waitForFrame([](const Frame& f) { return f.whole(); }, 5000));

    // The raster viewport shows what the hidden page shows.
    auto* input = qobject_cast<QQuickWidget*>(rendererOf(view.get())->inputWidget());
    ASSERT_NE(input, nullptr);
    // Both pictures are brought to one format without alpha, so that the pixel comparison sees
    // colours alone.
    const QImage page = input->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), page.size());
    // A pixel differs when its red or green is more than 8 steps away. Fewer than one in a hundred
    // may do so: below 640 for a picture of 320 × 200.
    int differing = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qAbs(qRed(page.pixel(x, y)) - qRed(shown.pixel(x, y))) > 8 ||
                qAbs(qGreen(page.pixel(x, y)) - qGreen(shown.pixel(x, y))) > 8)
                ++differing;
    EXPECT_LT(differing, page.width() * page.height() / 100);
}

// After a resize the old picture is of no use to a viewport, so the first frame has to be whole
// and of the new size. One is enough: a still page gives no reason for a second.
TEST_F(OsrFramesTest, ResizeGivesOneWholeFrameOfTheNewSize) {
    makeView(QSize(320, 200));
    ASSERT_TRUE(load(QUrl("qrc:///index.html")));
    ASSERT_TRUE(waitForFrame([](const Frame& f) { return f.image.size() == QSize(320, 200); }));
    // Frames of the old size have to be through before the clear, or one of them could stand at
    // the front.
    spinFor(300);
    frames->clear();
    view->resize(400, 260);
    ASSERT_TRUE(waitForFrame([](const Frame& f) { return f.image.size() == QSize(400, 260); }));
    EXPECT_EQ(osrHandlerOf(view.get())->viewRect(), QRect(0, 0, 400, 260));
    const Frame& first = frames->frames.front();
    EXPECT_EQ(first.image.size(), QSize(400, 260));
    EXPECT_TRUE(first.whole());
    spinFor(500);
    int whole = 0;
    for (const Frame& f : frames->frames) {
        // No frame of the old size may come after the resize.
        EXPECT_EQ(f.image.size(), QSize(400, 260));
        whole += f.whole() ? 1 : 0;
    }
    EXPECT_EQ(whole, 1);
}

TEST_F(OsrFramesTest, HiddenViewCostsNoGrabsAndShowingSendsAWholeFrame) {
    makeView(QSize(640, 480));
    ASSERT_TRUE(load(QUrl("qrc:///animated.html")));
    ASSERT_TRUE(waitUntil([&] { return frames->frames.size() > 3; }, kPageTimeoutMs));
    KivoQCefOsrRenderer* renderer = rendererOf(view.get());
    auto* input = qobject_cast<QQuickWidget*>(renderer->inputWidget());
    ASSERT_NE(input, nullptr);
    view->hide();
    EXPECT_TRUE(renderer->hidden());
    // Leaves time for a grab already under way, so that the count read next is the one that must
    // stand still.
    spinFor(100);
    const int grabs = renderer->grabCount();
    frames->clear();
    // The page's widget keeps rendering: nothing is grabbed.
    for (int i = 0; i < 10; ++i) {
        // Asks the page's own window for a render, ten times over. The renderer has to let these
        // pass while the view is hidden.
        input->quickWindow()->update();
        spinFor(30);
    }
    EXPECT_EQ(renderer->grabCount(), grabs);
    EXPECT_TRUE(frames->frames.empty());
    view->show();
    // Whatever the page drew while hidden was not sent, so parts alone could not bring the
    // viewport up to date.
    ASSERT_TRUE(waitForFrame([](const Frame& f) { return f.whole(); }));
}

TEST_F(OsrFramesTest, TranslucentViewportKeepsTheTransparentAreaClear) {
    struct Case {
        bool translucent;
        int alphaBelowTheBar;
    };
    // Runs the same page with and without a translucent viewport. The area below the bar is fully
    // clear in the one case and opaque in the other, while the bar itself is opaque in both.
    for (const Case& c : {Case{true, 0}, Case{false, 255}}) {
        makeView(QSize(300, 200));
        // Set before the load, so that the browser is created with the choice already made.
        view->viewport()->setAttribute(Qt::WA_TranslucentBackground, c.translucent);
        ASSERT_TRUE(load(QUrl("qrc:///transparent.html")));
        ASSERT_TRUE(waitForFrame([](const Frame& f) {
            return f.image.pixelColor(10, 10).green() > 200;
        })) << c.translucent;
        const Frame& last = frames->frames.back();
        EXPECT_EQ(last.image.pixelColor(10, 10).alpha(), 255);
        EXPECT_EQ(last.image.pixelColor(150, 150).alpha(), c.alphaBelowTheBar) << c.translucent;
        // Ends this round's view and its browser before the next one is made.
        view.reset();
    }
}

TEST_F(OsrFramesTest, ViewRectangleBeforeTheViewReportsAndEmptyViewports) {
    QWidget window;
    // Owned by window, which deletes it at the end of the test; the reference below is for reading
    // only.
    auto* freshView = new KivoQCefOsrView(KivoQCefOsrView::kSoftwareRender, &window);
    KivoQCefOsrView& fresh = *freshView;
    EXPECT_EQ(fresh.size(), QSize(400, 300));
    // Until the view has reported a size, the handler answers with 1280 × 720 and not with the
    // widget's own 400 × 300.
    EXPECT_EQ(osrHandlerOf(&fresh)->viewRect(), QRect(0, 0, 1280, 720));
    // Events before the browser exists go nowhere; resize and show still report.
    click(fresh.viewport(), QPoint(5, 5));
    fresh.setGeometry(0, 0, 0, 0);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return fresh.viewport()->size() == QSize(0, 0); }, 5000));
    // An empty viewport is reported as 1 × 1, so the page is not given a size of zero.
    EXPECT_EQ(osrHandlerOf(&fresh)->viewRect(), QRect(0, 0, 1, 1));
    // A view of no size still gets its browser and a 1 × 1 page.
    QSignalSpy created(&fresh, &KivoQCefAbstractView::browserCreated);
    fresh.load(QUrl("qrc:///index.html"));
    ASSERT_TRUE(waitUntil([&] { return created.count() > 0; }, kPageTimeoutMs));
    EXPECT_EQ(browserOf(&fresh)->widget()->size(), QSize(1, 1));
}

TEST_F(OsrFramesTest, ClosingTheViewEndsTheHiddenPageAndTheBrowserCount) {
    auto* manager = KivoQCefManager::instance();
    // Browsers of earlier tests may still be closing. Waiting for them makes the count of 1 below
    // this view's own.
    ASSERT_TRUE(waitUntil([&] { return manager->canSafeShutdown(); }, kPageTimeoutMs));
    makeView();
    ASSERT_TRUE(load(QUrl("qrc:///index.html")));
    QPointer<QWidget> hidden = browserOf(view.get())->widget();
    QPointer<QWebEnginePage> page = browserOf(view.get())->page();
    ASSERT_TRUE(hidden);
    // The page's widget is a window of its own that is kept off the screen, so no parent would
    // take it along when the view closes.
    EXPECT_TRUE(hidden->isWindow());
    EXPECT_TRUE(hidden->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(KivoQCefManagerPrivate::get()->browserCount(), 1);
    // close() alone has to end the page; the view object itself is still held by the fixture.
    view->close();
    ASSERT_TRUE(waitUntil([&] { return !hidden && !page; }, kPageTimeoutMs));
    EXPECT_TRUE(manager->canSafeShutdown());
    EXPECT_EQ(KivoQCefManagerPrivate::get()->browserCount(), 0);
}

TEST_F(OsrFramesTest, DefaultFlagWithoutOpenGLPaintsWithTheRasterViewportAndSaysSo) {
    // Whether a context can be created decides if this test means anything: with OpenGL present
    // the raster fallback is not taken.
    QOpenGLContext probe;
    if (probe.create())
        GTEST_SKIP() << "this display has OpenGL";
    CapturedMessages messages;
    KivoQCefOsrView plain;
    // The flag stays as it was asked for; the fallback shows in the kind of viewport and in the
    // one warning.
    EXPECT_EQ(plain.renderFlag(), KivoQCefOsrView::kOpenGLRender);
    EXPECT_NE(qobject_cast<KivoQCefOsrRasterView*>(plain.viewport()), nullptr);
    EXPECT_EQ(messages.all().filter("no OpenGL context").size(), 1);
}

}  // namespace
