// The zoom ability on real widgets offscreen: the scale's steps and range,
// the content's size through zooms and host resizes, the scroll bars and
// their restored position, hot keys, and the zoomable pages' watermark.
#include <gtest/gtest.h>

#include <memory>

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"
#include "ui/in_room/normal_sharing/t_share_courseware_page.h"
#include "ui/in_room/normal_sharing/t_zoom_ability_impl.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

using sorvel::inroom::ui::TScreenShareZoomAbilityPage;
using sorvel::inroom::ui::TZoomAbilityImpl;
using sorvel::inroom::ui::TZoomAbilityPage;

namespace {

// A factory for the pages below. The content is parented to the scroll area it is given, so Qt's
// parent-child ownership deletes it with the area and no test frees it.
KivoWindow* contentIn(QScrollArea* area) {
    auto* content = new KivoWindow(QStringLiteral("content"));
    content->setParent(area);
    return content;
}

// Gives each test a fresh page holding plain content. The helpers look everything up through
// `page` on every call, so they stay right when a test replaces the page halfway; a pointer kept
// from before the replacement would dangle.
class ZoomAbilityTest : public ::testing::Test {
  protected:
    ZoomAbilityTest() : page(std::make_unique<TZoomAbilityPage>(contentIn)) {}

    TZoomAbilityImpl* zoom() { return page->zoomAbilityImpl(); }
    QWidget* content() { return zoom()->window(); }
    QScrollBar* horizontal() { return zoom()->scrollArea()->horizontalScrollBar(); }
    QScrollBar* vertical() { return zoom()->scrollArea()->verticalScrollBar(); }
    // Mode 1, shown with a host (and so a content) of `size` at scale 1.
    void showAt(const QSize& size) {
        zoom()->setZoomMode(TZoomAbilityImpl::kZoomModeScrollWhenZoomed);
        page->resize(size);
        page->show();
        // The content's size settles through queued calls, so the event loop has to run before the
        // size is compared. A failed ASSERT here leaves only this helper: the calling test goes
        // on.
        ASSERT_TRUE(kivo_testing::drainQueued());
        ASSERT_EQ(content()->size(), size);
    }
    // The scales sent so far, oldest first, taken from each signal's first argument. The spy is
    // not emptied: a test that wants only later signals clears it itself.
    QList<double> emitted(const QSignalSpy& spy) {
        QList<double> scales;
        for (const QList<QVariant>& call : spy)
            scales << call.at(0).toDouble();
        return scales;
    }

    std::unique_ptr<TZoomAbilityPage> page;
};

TEST_F(ZoomAbilityTest, StepsStopAtTheEndsAndOutOfRangeScalesAreIgnored) {
    QSignalSpy spy(zoom(), &TZoomAbilityImpl::scaleValueChanged);
    zoom()->zoomOut();
    // Both values lie just outside the default range of 1 to 3. They are dropped, not clamped to
    // the nearer end, so no signal comes.
    zoom()->manualSetScale(0.99);
    zoom()->manualSetScale(3.01);
    EXPECT_EQ(spy.count(), 0);
    // Setting the scale it already has is still accepted and signalled, unlike a step against an
    // end.
    zoom()->manualSetScale(1.0);
    EXPECT_EQ(emitted(spy), QList<double>{1.0});
    spy.clear();
    // One step more than the range holds: eight steps of 0.25 lead from 1.0 to 3.0, and the ninth
    // changes and signals nothing.
    for (int i = 0; i < 9; ++i)
        zoom()->zoomIn();
    EXPECT_EQ(emitted(spy), (QList<double>{1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0}));
    EXPECT_DOUBLE_EQ(zoom()->scaleValue(), 3.0);
    zoom()->manualSetScale(3.0);
    EXPECT_DOUBLE_EQ(zoom()->scaleValue(), 3.0);
    for (int i = 0; i < 9; ++i)
        zoom()->zoomOut();
    EXPECT_DOUBLE_EQ(zoom()->scaleValue(), 1.0);
    // Counted since the clear above: eight steps up, the one repeated 3.0, eight steps down. The
    // ninth step each way adds none.
    EXPECT_EQ(spy.count(), 8 + 1 + 8);
}

// A range of no scale or an inverted one is refused; a range off the grid of
// steps still bounds the scale.
TEST_F(ZoomAbilityTest, ZoomRangeMovesAScaleOutsideItToItsMinimumAndRefusesBadRanges) {
    QSignalSpy spy(zoom(), &TZoomAbilityImpl::scaleValueChanged);
    EXPECT_FALSE(zoom()->setZoomRange(0, 2));
    EXPECT_FALSE(zoom()->setZoomRange(-1, 2));
    EXPECT_FALSE(zoom()->setZoomRange(2.5, 2));
    EXPECT_EQ(zoom()->minimumScale(), 1.0);
    EXPECT_EQ(zoom()->maximumScale(), 3.0);
    EXPECT_EQ(spy.count(), 0);

    // The scale is still 1.0, below the new minimum, so it moves to 1.5 and signals once.
    EXPECT_TRUE(zoom()->setZoomRange(1.5, 2.0));
    EXPECT_EQ(emitted(spy), QList<double>{1.5});
    zoom()->manualSetScale(1.75);
    spy.clear();
    // 1.75 lies inside the new range, so the scale is kept and nothing is signalled.
    EXPECT_TRUE(zoom()->setZoomRange(1.25, 1.8));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_DOUBLE_EQ(zoom()->scaleValue(), 1.75);

    EXPECT_TRUE(zoom()->setZoomRange(1.1, 2.1));
    // From 1.75 a step gives 2.0, and a further full step would be 2.25. The scale ends on the
    // maximum 2.1 itself, not on the last grid value below it; the way down ends on 1.1 likewise.
    for (int i = 0; i < 6; ++i)
        zoom()->zoomIn();
    EXPECT_DOUBLE_EQ(zoom()->scaleValue(), 2.1);
    for (int i = 0; i < 6; ++i)
        zoom()->zoomOut();
    EXPECT_DOUBLE_EQ(zoom()->scaleValue(), 1.1);
}

TEST_F(ZoomAbilityTest, ContentFollowsTheScaleAndTheHostAfterTheQueuedRescale) {
    showAt(QSize(1000, 600));
    zoom()->zoomIn();
    // Read without running the event loop: a zoom resizes the content at once, here 1000 x 1.25 by
    // 600 x 1.25.
    EXPECT_EQ(content()->size(), QSize(1250, 750));

    page->resize(800, 500);
    // A host resize works in two stages. The content first takes the host's plain size, and the
    // queued rescale then applies 1.25 to it: 800 x 500 becomes 1000 x 625.
    EXPECT_EQ(content()->size(), QSize(800, 500));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(content()->size(), QSize(1000, 625));

    // Leaving the mode gives the content back its unscaled size.
    page->resize(1000, 600);
    ASSERT_TRUE(kivo_testing::drainQueued());
    zoom()->manualSetScale(2.0);
    ASSERT_EQ(content()->size(), QSize(2000, 1200));
    zoom()->setZoomMode(TZoomAbilityImpl::kZoomModeNone);
    EXPECT_EQ(content()->size(), QSize(1000, 600));
    // Outside the mode the scale is still stored but leaves the content alone; the 3.0 shows its
    // effect once the mode is back.
    zoom()->manualSetScale(3.0);
    EXPECT_EQ(content()->size(), QSize(1000, 600));
    // Back in mode 1 the scale applies to the unscaled content.
    zoom()->setZoomMode(TZoomAbilityImpl::kZoomModeScrollWhenZoomed);
    EXPECT_EQ(content()->size(), QSize(3000, 1800));
}

// The content is still at the old scale when a new range moves the scale.
TEST_F(ZoomAbilityTest, ARangeChangeScalesFromTheOldScale) {
    showAt(QSize(1000, 600));
    zoom()->manualSetScale(2.0);
    ASSERT_EQ(content()->size(), QSize(2000, 1200));
    // 2.0 falls below the new minimum and moves to 2.5. The unscaled width has to come from the
    // old scale: 2000 / 2.0 x 2.5 = 2500. Dividing by the new scale would give 2000 / 2.5 x 2.5 =
    // 2000, no change at all.
    ASSERT_TRUE(zoom()->setZoomRange(2.5, 3.0));
    EXPECT_EQ(content()->size(), QSize(2500, 1500));
}

TEST_F(ZoomAbilityTest, ScrollBarsShowOnlyWhileZoomedAndLandAtTheStoredFractions) {
    EXPECT_EQ(zoom()->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    showAt(QSize(1000, 600));
    for (QScrollBar* bar : {horizontal(), vertical()})
        EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(zoom()->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(zoom()->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Nothing to scroll yet: the kept place is the start, not a division by 0.
    zoom()->saveScrollScalePercent();
    zoom()->zoomIn();
    EXPECT_EQ(zoom()->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(zoom()->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The bars get their ranges only after the zoom, from the event loop. The drain that follows
    // lets the queued work finish before the positions are read.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return horizontal()->maximum() > 0; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    for (QScrollBar* bar : {horizontal(), vertical()}) {
        EXPECT_TRUE(bar->isEnabled());
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
    }

    // A fresh page starts at the fractions 1: the bottom-right end.
    page = std::make_unique<TZoomAbilityPage>(contentIn);
    showAt(QSize(1000, 600));
    zoom()->zoomIn();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return vertical()->maximum() > 0; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(horizontal()->value(), horizontal()->maximum());
    EXPECT_EQ(vertical()->value(), vertical()->maximum());

    // Halfway kept: the next zoom lands halfway in its new range.
    horizontal()->setValue(horizontal()->maximum() / 2);
    vertical()->setValue(vertical()->maximum() / 2);
    // The fraction is worked out from the value really set, since halving an odd maximum rounds
    // down: 251 gives 125, a fraction of about 0.498.
    const double across = double(horizontal()->value()) / horizontal()->maximum();
    const double down = double(vertical()->value()) / vertical()->maximum();
    // Must come before the zoom, which changes the bars' ranges and with them what the current
    // values mean.
    zoom()->saveScrollScalePercent();
    zoom()->zoomIn();
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The restored position is truncated, not rounded: with 125/251 kept, a new maximum of 501
    // gives 249.5 and so 249.
    EXPECT_EQ(horizontal()->value(), int(horizontal()->maximum() * across));
    EXPECT_EQ(vertical()->value(), int(vertical()->maximum() * down));
    EXPECT_GT(vertical()->value(), 0);
    EXPECT_LT(vertical()->value(), vertical()->maximum());
    zoom()->reset();
    EXPECT_FALSE(horizontal()->isEnabled());
}

TEST_F(ZoomAbilityTest, HotKeys) {
    struct Case {
        const char* key;
        bool handled;
        double scale;
    } cases[] = {{"Ctrl++", true, 2.75}, {"Ctrl+=", true, 2.75}, {"Ctrl+-", true, 2.25},
                 {"Ctrl+0", true, 1.0},  {"Ctrl+1", false, 2.5}, {"", false, 2.5}};
    for (const Case& c : cases) {
        // Each case starts from 2.5 again, which leaves room for a step either way and differs
        // from the 1.0 that Ctrl+0 returns to. An unhandled key must leave it untouched.
        zoom()->manualSetScale(2.5);
        EXPECT_EQ(zoom()->handleHotKeyEvent(QString::fromLatin1(c.key)), c.handled) << c.key;
        EXPECT_DOUBLE_EQ(zoom()->scaleValue(), c.scale) << c.key;
    }
}

TEST_F(ZoomAbilityTest, PositionAndSizeRequestsApplyFromTheEventLoop) {
    emit zoom()->sizeSync(QSize(640, 360));
    emit zoom()->posSync(QPoint(30, 40));
    // Still the old size straight after the signals: the page applies them later, not inside the
    // emit.
    EXPECT_NE(page->size(), QSize(640, 360));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(page->size(), QSize(640, 360));
    EXPECT_EQ(page->pos(), QPoint(30, 40));
}

// Without a content window only the scale, the scroll bars and the signal
// change.
TEST(ZoomAbilityWithoutContentTest, ZoomsAndResizesChangeOnlyTheScale) {
    TZoomAbilityPage page([](QScrollArea*) -> KivoWindow* { return nullptr; });
    TZoomAbilityImpl* zoom = page.zoomAbilityImpl();
    QSignalSpy spy(zoom, &TZoomAbilityImpl::scaleValueChanged);
    zoom->setZoomMode(TZoomAbilityImpl::kZoomModeScrollWhenZoomed);
    page.resize(640, 360);
    page.show();
    zoom->zoomIn();
    page.resize(500, 300);
    ASSERT_TRUE(kivo_testing::drainQueued());
    zoom->setZoomMode(TZoomAbilityImpl::kZoomModeNone);
    EXPECT_EQ(zoom->window(), nullptr);
    EXPECT_DOUBLE_EQ(zoom->scaleValue(), 1.25);
    EXPECT_EQ(spy.count(), 3);
    // Leaving the mode at scale 1.25 does not disable the bar.
    EXPECT_TRUE(zoom->scrollArea()->horizontalScrollBar()->isEnabled());
}

TEST(ScreenShareZoomPageTest, TheWatermarkCoversThePageThroughEveryResize) {
    TScreenShareZoomAbilityPage plain(contentIn, false);
    EXPECT_EQ(plain.watermark(), nullptr);

    TScreenShareZoomAbilityPage page(contentIn, true);
    QSignalSpy spy(&page, &TScreenShareZoomAbilityPage::scaleValueChanged);
    ASSERT_NE(page.watermark(), nullptr);
    // The watermark lies over the whole page, so without this attribute it would take the mouse
    // events meant for the widgets below.
    EXPECT_TRUE(page.watermark()->testAttribute(Qt::WA_TransparentForMouseEvents));
    page.show();
    // The second size is narrower but taller than the first, so the watermark has to shrink one
    // way and grow the other.
    for (const QSize& size : {QSize(900, 500), QSize(400, 700)}) {
        page.resize(size);
        ASSERT_TRUE(kivo_testing::drainQueued());
        EXPECT_EQ(page.watermark()->geometry(), QRect(QPoint(0, 0), size));
    }
    page.zoomAbilityImpl()->zoomIn();
    // The spy listens to the page, not to the ability: the page passes the ability's change on
    // once, and the resizes before it sent nothing.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(page.scaleFactor(), 1.25);
    EXPECT_EQ(page.getVideoWindow(), nullptr);  // a plain window is no video page
}

// The shared screen's, the courseware's and the media's watermarks: rows of
// their own width, tilted alike and tiled on one grid.
TEST(ScreenShareZoomPageTest, EachSharingPagesWatermarkIsSetOut) {
    TScreenShareZoomAbilityPage screen(contentIn, true);
    sorvel::inroom::ui::TShareCoursewarePage courseware(nullptr);
    sorvel::inroom::ui::TSharingMediaPage media(QSharedPointer<KivoVideoSourceModel>::create(),
                                                new QWidget, true, nullptr);
    // The raw pointers belong to the pages above, which outlive this table. Only the row width
    // differs between the cases; the angle and spacings are checked against the same numbers for
    // all three.
    const struct {
        const char* page;
        const KivoWindowWatermark* watermark;
        int rowWidth;
    } cases[] = {{"screen", screen.watermark(), 380},
                 {"courseware", courseware.watermark(), 300},
                 {"media", media.watermark(), 380}};
    for (const auto& c : cases) {
        ASSERT_NE(c.watermark, nullptr) << c.page;
        EXPECT_EQ(c.watermark->maxRowWidth(), c.rowWidth) << c.page;
        EXPECT_DOUBLE_EQ(c.watermark->rotateAngle(), -10.0) << c.page;
        EXPECT_EQ(c.watermark->horizontalSpacing(), 320) << c.page;
        EXPECT_EQ(c.watermark->verticalSpacing(), 280) << c.page;
    }
}

// The text is tiled over the whole page, in every quarter of it.
TEST(ScreenShareZoomPageTest, TheWatermarkTilesItsTextOverThePage) {
    TScreenShareZoomAbilityPage page(contentIn, true);
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Taken before the text is set and at the same page size, so pixels can be compared one to one
    // and a difference comes from the text.
    const QImage bare = page.grab().toImage();
    page.watermark()->setText(QStringLiteral("Kivo 0123456789"), true);
    const QImage marked = page.grab().toImage();
    marked.save(QStringLiteral("zoom_page_watermark.png"));
    int quarters[4] = {0, 0, 0, 0};
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != bare.pixel(x, y))
                ++quarters[(y < marked.height() / 2 ? 0 : 2) + (x < marked.width() / 2 ? 0 : 1)];
    // Checked per quarter because a total would also pass with the text drawn in one corner only.
    for (int count : quarters)
        EXPECT_GT(count, 50);
}

}  // namespace
