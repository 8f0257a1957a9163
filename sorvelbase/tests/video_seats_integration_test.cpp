// Video seats over the real neighbours: the engine stand-in's generated
// frames reach a seat cell through the stream service, the video-sources
// manager and the visible-source manager.
#include <gtest/gtest.h>

#include "managers/in_room/logic/video_rendering/t_video_sources_mgr.h"
#include "managers/in_room/logic/video_rendering/t_visible_video_source_mgr.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "support/fixed_page_grid_layout.h"
#include "support/stream_service_fixture.h"
#include "testing/qt_wait.h"
#include "ui/in_room/pure_video/t_pure_video_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"
#include "ui/in_room/video_seats/t_room_video_seat_page.h"

namespace {

using sorvel::inroom::mgr::TVideoSourcesMgr;
using sorvel::inroom::mgr::TVisibleVideoSourceMgr;
using sorvel::inroom::ui::TPureVideoPage;
using sorvel::inroom::ui::TRoomVideoSeatCell;
using sorvel::inroom::ui::TRoomVideoSeatPage;

// The colour of a seat that has not drawn a picture yet. The test compares single pixels with it
// to tell whether frames have arrived.
const QColor kEmpty("#0c0b0f");

// Uses the real source and visibility managers with a real page. Only the seat manager is
// replaced, by the two connections made in SetUp.
class VideoSeatsIntegrationTest : public sorvel_test::StreamServiceTest {
  protected:
    // The engine and the room come first, then the managers, then the page. Both managers must be
    // registered in the meeting context before the room event and the member list signal set them
    // going.
    void SetUp() override {
        StreamServiceTest::SetUp();
        ASSERT_NE(enableEngine(), nullptr);
        enterRoom();
        world->members->addMember("u1", false, false, true);
        TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        sources = std::make_unique<TVideoSourcesMgr>();
        visible = std::make_unique<TVisibleVideoSourceMgr>();
        // A short interval keeps the wait for the first played frame short.
        visible->setBatchInterval(20);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"), sources.get());
        inMeeting->addInterface(QStringLiteral("Sorvel.ITVisibleVideoSourceMgr"), visible.get());
        sorvel_test::InRoomFixture::postRoomEvent(sources.get(), 4002);
        emit world->members->initFinished(true, false);
        page = std::make_unique<TRoomVideoSeatPage>(TRoomVideoSeatCell::kSurfaceModePureVideo,
                                                    Qt::Vertical, nullptr);
        // Set before the sources are connected, because a re-layout without a seat layout is
        // dropped.
        page->setSeatLayout(new sorvel_test::FixedPageGridLayout(QSize(3, 3)));
        page->resize(960, 540);
        page->show();
        // What the seat manager does with the page: every source in the
        // seats, the shown ones with the camera on played.
        QObject::connect(sources.get(), &TVideoSourcesMgr::videoSourcesChanged, page.get(),
                         [this] { page->relayoutSeats(sources->videoSources(), {}, true); });
        QObject::connect(
            page.get(), &TRoomVideoSeatPage::visibleVideoSourcesChanged, visible.get(),
            [this](const TRoomVideoSeatPage::SourceList& shown) {
                QList<TViewCellInfo> cells;
                for (const auto& source : shown) {
                    auto member = world->members->getMemberWithUserID(source->id());
                    // A source whose member is unknown or has the camera off is left out. The
                    // second field asks for the large picture unless all players of the source are
                    // small.
                    if (member && member->cameraEnabled())
                        cells << TViewCellInfo{source->id(), !source->isAllPlayerInSmallView()};
                }
                visible->setVisibleVideoSourceList(cells);
            });
    }
    // The page goes first because it shows sources owned by the managers' side, then the managers
    // in reverse order of creation. All of this happens before the base class takes down the room
    // and engine they use.
    void TearDown() override {
        page.reset();
        visible.reset();
        sources.reset();
        StreamServiceTest::TearDown();
    }
    // Returns null when the user has no visible seat, which tests poll both for the arrival and
    // for the departure of a member. Hidden cells are passed over since they may be leftovers kept
    // for reuse.
    TRoomVideoSeatCell* cellOf(const QString& userId) {
        for (TRoomVideoSeatCell* cell : page->cells()) {
            if (!cell->isHidden() && cell->attachedSource() &&
                cell->attachedSource()->id() == userId)
                return cell;
        }
        return nullptr;
    }
    // The member is added with the camera on before the stream appears, as the visibility filter
    // drops sources without such a member. The model is returned because leaving the room needs
    // it.
    TMemberModelSharedPointer publish(const QString& userId) {
        auto member = world->members->addMember(userId, true, false);
        kivo_strata_fake_add_remote_user("r1", qPrintable(userId), qPrintable(userId));
        kivo_strata_fake_add_remote_stream("r1", qPrintable(userId), qPrintable(mainId(userId)),
                                           "");
        return member;
    }

    std::unique_ptr<TVideoSourcesMgr> sources;
    std::unique_ptr<TVisibleVideoSourceMgr> visible;
    std::unique_ptr<TRoomVideoSeatPage> page;
};

TEST_F(VideoSeatsIntegrationTest, APublishingMemberIsSeenMovingInItsSeatUntilHeLeaves) {
    // A point clear of the overlay's name and buttons.
    auto probe = [](const QImage& image) {
        return image.pixelColor(image.width() / 4, image.height() / 4);
    };
    // The seat as the page first shows it: the visible sources just went to
    // the batch that starts playing, which cannot have run yet.
    QColor unplayed;
    // Connected after the fixture's own handler, so the visible list has already been handed over
    // when this runs. An unset QColor is invalid, which makes the check take only the first
    // picture of the seat.
    QObject::connect(page.get(), &TRoomVideoSeatPage::visibleVideoSourcesChanged, page.get(),
                     [&] {
                         if (!unplayed.isValid() && cellOf("o1"))
                             unplayed = probe(cellOf("o1")->grab().toImage());
                     });
    auto member = publish("o1");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return cellOf("o1") != nullptr; }));
    TRoomVideoSeatCell* cell = cellOf("o1");
    auto pictureOf = [&] { return cell->grab().toImage(); };
    // Taken inside the signal above, before any frame could be drawn. Grabbing only now could
    // already catch a played frame.
    EXPECT_EQ(unplayed, kEmpty);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return probe(pictureOf()) != kEmpty; }));
    // However many times the page reported its visible sources, the stream must have been started
    // exactly once.
    EXPECT_EQ(calledStreams("kivo_strata_start_playing_stream"), QStringList{mainId("o1")});
    const QImage first = pictureOf();
    // The whole picture is compared, so any later frame that differs shows that the video keeps
    // running and is not stuck on its first frame.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return pictureOf() != first; }));

    // Alone in the room besides the local user without camera: the pure-video
    // page shows him alone.
    TPureVideoPage pure(nullptr);
    pure.setLayoutMode(static_cast<KivoGateway::Room::LayoutMode>(1));
    // The local member has no camera and adds no source, so o1 is the only one. The view expected
    // next depends on that count.
    ASSERT_EQ(sources->videoSourceCount(), 1);
    EXPECT_EQ(pure.currentView(), TPureVideoPage::kViewSeeHimOnly);
    EXPECT_EQ(pure.seeHimOnlyCell()->attachedSource()->id(), "o1");

    // Both the engine and the member list are told, as they are separate records of who is in the
    // room. The seat must then disappear through the normal source change.
    kivo_strata_fake_remove_remote_user("r1", "o1");
    world->members->removeMember(member);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return cellOf("o1") == nullptr; }));
}

}  // namespace
