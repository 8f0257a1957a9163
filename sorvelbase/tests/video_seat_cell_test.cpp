/*
 * Drives video seat cells through test doubles and checks how signals travel: from a source's
 * network state to a tip or a signal of the cell, and from the overlay surface to the layout and
 * on-stage managers. One test runs a render helper over four cells and counts paint events, to
 * show that a tick repaints just the tile with a new picture. The room service has to be running
 * for the cell to report the local member's bad network. A last test checks the two forms of the
 * empty page and needs no service.
 */
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <vector>

#include "common/widgets/kivo_render_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "support/colour_near.h"
#include "support/video_tile_doubles.h"
#include "ui/in_room/video_seats/t_room_video_empty_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::inroom::ui::TRoomVideoSeatCell;

// The world is a member, so it is built before the constructor body starts the room service and
// destroyed after the destructor body has stopped it.
class VideoSeatCellTest : public ::testing::Test {
  protected:
    VideoSeatCellTest() {
        KivoCoreService::instance()->initRoomService();
        world.members->addMember("self", true, true, true);
    }
    ~VideoSeatCellTest() override { KivoCoreService::instance()->uninitRoomService(); }
    // Looks the tip up by name each time, because it is created on the first bad report. Null
    // means it was not needed yet; after a recovery it still exists but is hidden.
    QWidget* tip(TRoomVideoSeatCell& cell) {
        return cell.videoSurface()->findChild<QWidget*>("tip_network_quality");
    }

    sorvel_test::VideoTileWorld world;
};

TEST_F(VideoSeatCellTest, ReattachingLeavesNoPathFromThePreviousSource) {
    TRoomVideoSeatCell cell(TRoomVideoSeatCell::kSurfaceModeSeat, nullptr);
    EXPECT_EQ(cell.videoPlayer()->objectName(), "video_player");
    EXPECT_EQ(cell.videoPlayer()->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFill);
    auto first = world.sourceFor("a");
    auto second = world.sourceFor("b");
    cell.attach(first);
    // The spy starts after the first attach, so any signal it records comes from attaching the
    // same source again.
    QSignalSpy rect(cell.videoPlayer(), &KivoVideoSourcePlayer::videoFrameRectFUpdated);
    cell.attach(first);
    EXPECT_EQ(rect.count(), 0);  // no detach for the same source
    cell.attach(second);
    EXPECT_EQ(cell.attachedSource(), second);
    // The test still holds the first source, so it can emit after being replaced. A connection
    // left over from the first attach would create the tip here.
    emit first->networkQualityChanged(false);
    EXPECT_EQ(tip(cell), nullptr);
    emit second->networkQualityChanged(false);
    ASSERT_NE(tip(cell), nullptr);
    // isHidden() reflects an explicit hide. The cell itself is not shown, so isVisible() would be
    // false in both states and prove nothing.
    EXPECT_FALSE(tip(cell)->isHidden());
    emit second->networkQualityChanged(true);
    EXPECT_TRUE(tip(cell)->isHidden());
}

TEST_F(VideoSeatCellTest, OwnBadNetworkIsReportedOnce) {
    TRoomVideoSeatCell cell(TRoomVideoSeatCell::kSurfaceModeSeat, nullptr);
    QSignalSpy bad(&cell, &TRoomVideoSeatCell::selfNetworkQualityBad);
    auto own = world.sourceFor("self");
    cell.attach(own);
    emit own->networkQualityChanged(true);
    EXPECT_EQ(bad.count(), 0);
    emit own->networkQualityChanged(false);
    EXPECT_EQ(bad.count(), 1);
    // For the local member the cell raises its signal in place of the tip that other members get
    // on their tile.
    EXPECT_EQ(tip(cell), nullptr);

    // Stops the service while the cell and its source are still connected, so the handler has to
    // cope with a network report when no service exists.
    KivoCoreService::instance()->uninitRoomService();
    emit own->networkQualityChanged(false);
    EXPECT_EQ(bad.count(), 1);  // no room service: nothing
    // Started again so that the stop in the fixture's destructor has a running service to match.
    KivoCoreService::instance()->initRoomService();
}

TEST_F(VideoSeatCellTest, OverlayRequestsReachTheManagers) {
    TRoomVideoSeatCell cell(TRoomVideoSeatCell::kSurfaceModePureVideo, nullptr);
    KivoVideoSourcePlayerSurface* surface = cell.videoSurface();
    ASSERT_NE(surface, nullptr);
    emit surface->seeHimRequest(true);
    EXPECT_TRUE(world.layout->seeHimOnlyCalls.isEmpty());  // no source yet
    // See-him requests take their id from the attached source, here "a". Speech and off-stage
    // requests carry their own ids, so "b" and "c" reach the managers although "a" is attached.
    cell.attach(world.sourceFor("a"));
    emit surface->seeHimRequest(true);
    emit surface->seeHimRequest(false);
    EXPECT_EQ(world.layout->seeHimOnlyCalls, (QStringList{"a", ""}));
    emit surface->setSpeechRequest("b");
    EXPECT_EQ(world.layout->localSpeakerCalls, QStringList{"b"});
    emit surface->offStageRequest("c", "Cee");
    EXPECT_EQ(world.onStage->leaveCalls, QStringList{"c/Cee"});
    QSignalSpy toast(&cell, &TRoomVideoSeatCell::networkQualityToastRequest);
    emit surface->networkQualityToastRequest();
    EXPECT_EQ(toast.count(), 1);
}

// Counts the paints of every widget it watches.
class PaintCounts : public QObject {
  public:
    // Covers the widget and the descendants that exist now, at any depth. Children created later
    // are not counted, so call this once the tree is complete.
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    int of(QObject* object) const { return paints.value(object); }
    int total() const {
        int sum = 0;
        for (int count : paints)
            sum += count;
        return sum;
    }

    QHash<QObject*, int> paints;

  protected:
    // Returning false passes the event on. Returning true would swallow the paint, and the widgets
    // would no longer draw.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

QImage solid(const QColor& color) {
    QImage image(640, 360, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A tick after one member's new frame paints that member's tile alone, after
// the tick (deferred), and none of the other cells or their overlays.
TEST_F(VideoSeatCellTest, ATickPaintsOnlyTheTileWhosePictureChanged) {
    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 0, 0);
    std::vector<TRoomVideoSeatCell*> cells;
    std::vector<QSharedPointer<KivoVideoSourceModel>> sources;
    const QColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 4; ++i) {
        auto* cell = new TRoomVideoSeatCell(TRoomVideoSeatCell::kSurfaceModeSeat, &window);
        // Fills a 2 x 2 grid row by row: index 2 lands in row 1, column 0.
        grid->addWidget(cell, i / 2, i % 2);
        auto source = world.sourceFor(QStringLiteral("m%1").arg(i));
        source->setPresented(true);
        source->updateFrame(solid(colours[i]), 0);
        cell->attach(source);
        cells.push_back(cell);
        sources.push_back(source);
    }
    window.resize(640, 360);
    window.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window.isVisible(); }));
    KivoRenderHelper helper(nullptr);
    for (TRoomVideoSeatCell* cell : cells)
        helper.addWidget(cell->videoPlayer());
    // Called directly in place of a timer. This first tick uses up the initial frames, so that the
    // next one has a single changed picture to deal with.
    helper.renderTimeout();
    kivo_testing::drainEvents();
    // Stops the test if a change is still pending, since that tile would repaint on the next tick
    // and spoil the counts.
    for (TRoomVideoSeatCell* cell : cells)
        ASSERT_FALSE(cell->videoPlayer()->pictureChanged());

    PaintCounts counts;
    counts.watch(&window);
    sources[2]->updateFrame(solid(Qt::blue), 0);
    helper.renderTimeout();
    // The tick just schedules the repaint; a count above zero here would mean that it painted
    // synchronously.
    EXPECT_EQ(counts.total(), 0);
    // Scroll-area style widgets receive their paint events on the viewport, so that is the object
    // to count, not the player.
    QWidget* changed = cells[2]->videoPlayer()->viewport();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return counts.of(changed) == 1; }));
    kivo_testing::drainEvents();
    // Checked again after draining, because a second, redundant paint could arrive after the wait
    // has already succeeded.
    EXPECT_EQ(counts.of(changed), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(counts.of(cells[i]), 0) << i;
        // The changed cell is exempt from the child checks, as its viewport is among its children
        // and is expected to paint.
        if (i == 2)
            continue;
        EXPECT_EQ(counts.of(cells[i]->videoPlayer()->viewport()), 0) << i;
        for (QObject* child : cells[i]->findChildren<QWidget*>())
            EXPECT_EQ(counts.of(child), 0) << i << " " << child->metaObject()->className();
    }
    // Grabbed after the counts are checked, because grab() itself sends paint events to the
    // watched widgets.
    const QImage shown = window.grab().toImage();
    // The cells are direct children of the window, so the centre of their geometry is already in
    // the coordinates of the grabbed image.
    EXPECT_TRUE(kivo_testing::colourNear(shown.pixelColor(cells[2]->geometry().center()), QColor(Qt::blue)));
    EXPECT_TRUE(kivo_testing::colourNear(shown.pixelColor(cells[1]->geometry().center()), QColor(Qt::green)));
}

TEST(VideoEmptyPageTest, FormsCarryTheirPictureAndTexts) {
    // The texts are static, so they are assigned before the pages that display them are built.
    KivoWordings::m_videoseats_empty = "no video";
    KivoWordings::m_videoseats_empty_more = "more";
    sorvel::inroom::ui::TRoomVideoEmptyPage pure(true, nullptr);
    sorvel::inroom::ui::TRoomVideoEmptyPage seat(false, nullptr);
    EXPECT_EQ(pure.findChild<QLabel*>("video_seats_tips_image")->height(), 80);
    EXPECT_FALSE(
        pure.findChild<QLabel*>("video_seats_tips_image")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(pure.findChild<QLabel*>("video_seats_more_tips_text")->text(), "more");
    EXPECT_EQ(seat.findChild<QLabel*>("video_seats_tips_text")->text(), "no video");
    EXPECT_EQ(seat.findChild<QLabel*>("video_seats_tips_image")->height(), 50);
    // The flag changes the structure as well as the picture height: the seat form has no second
    // text label, so code looking it up must expect null.
    EXPECT_EQ(seat.findChild<QLabel*>("video_seats_more_tips_text"), nullptr);
}

}  // namespace
