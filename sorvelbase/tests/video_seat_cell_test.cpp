#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "support/video_tile_doubles.h"
#include "ui/in_room/video_seats/t_room_video_empty_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"

namespace {

using sorvel::inroom::ui::TRoomVideoSeatCell;

class VideoSeatCellTest : public ::testing::Test {
  protected:
    VideoSeatCellTest() {
        KivoCoreService::instance()->initRoomService();
        world.members->addMember("self", true, true, true);
    }
    ~VideoSeatCellTest() override { KivoCoreService::instance()->uninitRoomService(); }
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
    QSignalSpy rect(cell.videoPlayer(), &KivoVideoSourcePlayer::videoFrameRectFUpdated);
    cell.attach(first);
    EXPECT_EQ(rect.count(), 0);  // no detach for the same source
    cell.attach(second);
    EXPECT_EQ(cell.attachedSource(), second);
    emit first->networkQualityChanged(false);
    EXPECT_EQ(tip(cell), nullptr);
    emit second->networkQualityChanged(false);
    ASSERT_NE(tip(cell), nullptr);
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
    EXPECT_EQ(tip(cell), nullptr);

    KivoCoreService::instance()->uninitRoomService();
    emit own->networkQualityChanged(false);
    EXPECT_EQ(bad.count(), 1);  // no room service: nothing
    KivoCoreService::instance()->initRoomService();
}

TEST_F(VideoSeatCellTest, OverlayRequestsReachTheManagers) {
    TRoomVideoSeatCell cell(TRoomVideoSeatCell::kSurfaceModePureVideo, nullptr);
    KivoVideoSourcePlayerSurface* surface = cell.videoSurface();
    ASSERT_NE(surface, nullptr);
    emit surface->seeHimRequest(true);
    EXPECT_TRUE(world.layout->seeHimOnlyCalls.isEmpty());  // no source yet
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

TEST(VideoEmptyPageTest, FormsCarryTheirPictureAndTexts) {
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
    EXPECT_EQ(seat.findChild<QLabel*>("video_seats_more_tips_text"), nullptr);
}

}  // namespace
