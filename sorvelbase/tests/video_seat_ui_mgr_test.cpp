// The video seat manager: seat layouts per mode, the speech cell, re-layouts
// and the visible cells handed to the visible-video manager.
#include <gtest/gtest.h>

#include <memory>

#include "common/context/context_engine.h"
#include "common/models/member_model.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/managers/it_visible_video_source_mgr.h"
#include "managers/in_room/ui/video_seat/t_video_seat_ui_mgr.h"
#include "old_controllers/video_player/source/kivo_video_source_model_p.h"
#include "support/in_room_fixture.h"
#include "support/room_frame_widgets.h"
#include "testing/qt_wait.h"

#include <QSignalSpy>

#include "platform/widget_toolkit/kivo_gallery_layout.h"
#include "platform/widget_toolkit/kivo_grid_layout.h"

namespace {

using sorvel::inroom::mgr::TVideoSeatUIMgr;
using sorvel_test::InRoomFixture;
using sorvel_test::RecordingSeatPage;
using sorvel_test::RoomFrameNeighbours;
using SourceList = QList<QSharedPointer<KivoVideoSourceModel>>;

// Stands in for the source manager of the meeting. Tests fill the list directly, and since that
// announces nothing, they emit the change signal themselves when the seat manager should react.
class FakeVideoSources : public QObject, public ITVideoSourcesMgr {
    Q_OBJECT
    Q_INTERFACES(ITVideoSourcesMgr)

  public:
    SourceList videoSources() const override { return sources; }
    bool isVideoSourcesEmpty() const override { return sources.isEmpty(); }
    int videoSourceCount() const override { return sources.size(); }
    QSharedPointer<KivoVideoSourceModel> query(const QString&) const override { return {}; }
    SourceList sources;

  signals:
    void videoSourcesChanged();
};

// Stores each list it receives as its own entry, so tests can check the contents as well as how
// many times the seat manager delivered.
class FakeVisibleSources : public QObject, public ITVisibleVideoSourceMgr {
    Q_OBJECT
    Q_INTERFACES(ITVisibleVideoSourceMgr)

  public:
    void setVisibleVideoSourceList(const QList<TViewCellInfo>& cells) override { lists << cells; }
    void setVideoSourceVisible(const TViewCellInfo&, bool) override {}
    QList<QList<TViewCellInfo>> lists;
};

// Registered under the share service's name, but offers nothing except the signal the seat manager
// listens to.
class ShareSignals : public QObject {
    Q_OBJECT
  signals:
    void listItemUpdated(TShareModelSharedPointer share, bool added, quint64 operatorId);
};

// Each call makes a new object, even for an ID used before. Render zone flags set on one source
// are therefore not seen on another with the same ID.
QSharedPointer<KivoVideoSourceModel> source(const QString& id) {
    auto made = QSharedPointer<KivoVideoSourceModel>::create();
    made->init(id, id, QString());
    return made;
}

class VideoSeatUIMgrTest : public ::testing::Test {
  protected:
    // Order matters: the room limits, services and sources are in place before the manager is
    // created, and the context is marked finished after that. By then exactly one seat page must
    // exist, which the assertion checks before at(0) is used.
    void SetUp() override {
        world.entrance->config.maxSeatRows = 3;
        world.entrance->config.maxSeatColumns = 4;
        world.addService("Sorvel.ITShareService", &shares);
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITVideoSourcesMgr", &sources);
        meeting->addInterface("Sorvel.ITVisibleVideoSourceMgr", &visible);
        sources.sources = {source("1"), source("2"), source("3")};
        manager = std::make_unique<TVideoSeatUIMgr>();
        meeting->markModuleAddInterfacesFinished();
        ASSERT_EQ(neighbours.seatPages.size(), 1);
        page = neighbours.seatPages.at(0);
    }
    // The page is deleted here and not by the manager. A test may delete it earlier: the QPointer
    // is null then, and deleting null does nothing.
    void TearDown() override { delete page.data(); }

    // Reading also clears the log, so each expectation covers only the calls made since the last
    // one.
    QStringList takeCalls() {
        QStringList calls = page->calls;
        page->calls.clear();
        return calls;
    }

    InRoomFixture world;
    RoomFrameNeighbours neighbours;
    FakeVideoSources sources;
    FakeVisibleSources visible;
    ShareSignals shares;
    // Declared after the fakes, so the manager is destroyed before the services it was connected
    // to.
    std::unique_ptr<TVideoSeatUIMgr> manager;
    QPointer<RecordingSeatPage> page;
};

TEST_F(VideoSeatUIMgrTest, PageIsMadeForTheGridAndLimitedByTheRoom) {
    // Creation alone sets no layout and seats no source. The limit is logged as rows by columns,
    // 3x4, while the grid reports the same limit as QSize(4, 3), with columns as the width.
    EXPECT_EQ(takeCalls(), QStringList({"created(1,vertical)", "maxPage(3x4)"}));
    EXPECT_EQ(manager->getVideoSeatPage(1), page.data());
    EXPECT_EQ(manager->layoutMode(), 1);
}

// Mode 1 builds a vertical grid, modes 2 and 3 a horizontal gallery strip, and modes 4, 5 and 6
// take the layout away. The modes 0 and 7 are stored without touching the page.
TEST_F(VideoSeatUIMgrTest, ModesBuildTheirLayoutsOnlyWhenTheModeChanges) {
    takeCalls();
    // The manager starts in mode 1, so it has to leave that mode before setting it again can build
    // anything.
    manager->setLayoutMode(4);
    EXPECT_EQ(takeCalls(), QStringList({"layout(none)"}));
    manager->setLayoutMode(1);
    EXPECT_EQ(takeCalls(), QStringList({"surface(1)", "vertical", "layout(KivoGridLayout)",
                                        "relayout(1,2,3||force)", "surface(1)"}));
    auto* grid = qobject_cast<KivoGridLayout*>(page->layout.data());
    ASSERT_NE(grid, nullptr);
    // Twenty sources would need more, but the room's limit holds the grid at four columns and
    // three rows, twelve seats.
    EXPECT_EQ(grid->gridFor(20), QSize(4, 3));
    EXPECT_EQ(grid->gridMode(), 1);
    EXPECT_EQ(grid->spacing(), 2);
    EXPECT_EQ(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    // The surface mode is set once more even when nothing is rebuilt, which is why it also comes
    // last in each full rebuild.
    manager->setLayoutMode(1);
    EXPECT_EQ(takeCalls(), QStringList({"surface(1)"})) << "same mode: no rebuild";

    for (int stored : {0, 7}) {
        manager->setLayoutMode(stored);
        EXPECT_TRUE(takeCalls().isEmpty()) << stored;
        EXPECT_EQ(manager->layoutMode(), stored);
    }
    manager->setLayoutMode(2);
    EXPECT_EQ(takeCalls(), QStringList({"surface(0)", "horizontal", "layout(KivoGalleryLayout)",
                                        "relayout(1,2,3||force)", "surface(0)"}));
    auto* strip = qobject_cast<KivoGalleryLayout*>(page->layout.data());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->spacing(), 2);
    EXPECT_EQ(strip->contentsMargins(), QMargins(0, 0, 0, 2));
    EXPECT_EQ(strip->maxCount(), 9);
    // Mode 3 gives the same calls as mode 2, yet the strip is built again because the mode number
    // changed.
    manager->setLayoutMode(3);
    EXPECT_EQ(takeCalls(), QStringList({"surface(0)", "horizontal", "layout(KivoGalleryLayout)",
                                        "relayout(1,2,3||force)", "surface(0)"}));
    manager->setLayoutMode(5);
    manager->setLayoutMode(6);
    EXPECT_EQ(takeCalls(), QStringList({"layout(none)", "layout(none)"}));
    // The grid mode is chosen while the grid is built. The room type is therefore changed while
    // mode 6 is active, so that going to mode 1 builds a new grid.
    world.setRoom(5, "large");
    manager->setLayoutMode(1);
    EXPECT_EQ(qobject_cast<KivoGridLayout*>(page->layout.data())->gridMode(), 2) << "large class";
}

// The source in the speech cell is left out of the seats, so that it is not shown twice: with 2
// speaking, 1 and 3 remain. Setting the same ID again does nothing, and an ID that matches no
// source brings all three back.
TEST_F(VideoSeatUIMgrTest, SpeechCellIsKeptOutOfTheSeats) {
    manager->setLayoutMode(2);
    takeCalls();
    manager->setSpeechCellId("2");
    EXPECT_EQ(takeCalls(), QStringList({"relayout(1,3||force)"}));
    manager->setSpeechCellId("2");
    EXPECT_TRUE(takeCalls().isEmpty());
    manager->setSpeechCellId("none");
    EXPECT_EQ(takeCalls(), QStringList({"relayout(1,2,3||force)"}));
    manager->setLayoutMode(3);  // side by side clears the speech cell first
    EXPECT_EQ(page->callsOf("relayout").first(), "relayout(1,2,3||force)");
}

// A share list update must be both a removal and a screen share to cause a re-layout. The first
// three signals each miss one condition: a screen that was added, a removed whiteboard, and a null
// share, which must be tolerated.
TEST_F(VideoSeatUIMgrTest, OnlyARemovedScreenShareRelaysOut) {
    takeCalls();
    auto share = [](ShareContentType type) {
        auto made = TShareModelSharedPointer::create();
        made->setContentType(type);
        return made;
    };
    emit shares.listItemUpdated(share(kShareContentScreen), true, 1);
    emit shares.listItemUpdated(share(kShareContentWhiteboard), false, 1);
    emit shares.listItemUpdated(TShareModelSharedPointer(), false, 1);
    EXPECT_TRUE(takeCalls().isEmpty());
    emit shares.listItemUpdated(share(kShareContentScreen), false, 1);
    EXPECT_EQ(takeCalls(), QStringList({"relayout(1,2,3||force)"}));
    // A source list signal leads to a forced re-layout even though the list is the same as before.
    emit sources.videoSourcesChanged();
    EXPECT_EQ(takeCalls(), QStringList({"relayout(1,2,3||force)"}));
}

// Of the four shown sources two get through: 2 has its camera off and 9 is not a member.
TEST_F(VideoSeatUIMgrTest, VisibleCellsOnlyForMembersWithCameraInVideoModes) {
    world.members->addMember("1", true, false);
    world.members->addMember("2", false, false);
    world.members->addMember("3", true, false);
    const SourceList shown = {source("1"), source("2"), source("3"), source("9")};
    // A cell is asked for large unless all the players of its source are small. Source 1 has one
    // small player and gives large = false; source 3 has one that is not small and gives true.
    shown.at(0)->d_func()->addPlayerSmallRenderZoneFlag(1, true);
    shown.at(2)->d_func()->addPlayerSmallRenderZoneFlag(1, false);
    QSignalSpy updated(manager.get(), &TVideoSeatUIMgr::updateVisibleVideoSources);

    manager->setLayoutMode(2);
    emit page->visibleVideoSourcesChanged(shown);
    // The handler runs from the event loop, so nothing has arrived right after the signal and the
    // test has to wait.
    EXPECT_TRUE(visible.lists.isEmpty()) << "queued";
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return !visible.lists.isEmpty(); }));
    ASSERT_EQ(visible.lists.at(0).size(), 2);
    EXPECT_EQ(visible.lists.at(0).at(0).userID, "1");
    EXPECT_FALSE(visible.lists.at(0).at(0).large);
    EXPECT_EQ(visible.lists.at(0).at(1).userID, "3");
    EXPECT_TRUE(visible.lists.at(0).at(1).large);
    EXPECT_EQ(updated.count(), 1);

    for (int mode : {4, 5, 6}) {
        manager->setLayoutMode(mode);
        emit page->visibleVideoSourcesChanged(shown);
    }
    // Waiting for the fourth update, one from before plus three here, makes sure the queued
    // handlers have run. Only then does an unchanged list count show that these modes deliver
    // nothing.
    ASSERT_TRUE(kivo_testing::waitUntil([&updated] { return updated.count() == 4; }));
    EXPECT_EQ(visible.lists.size(), 1);
}

TEST_F(VideoSeatUIMgrTest, SharePermissionAndAGonePage) {
    auto member = TMemberModelSharedPointer::create();
    member->setId("5");
    member->setShareEnabled(true);
    takeCalls();
    auto other = TMemberModelSharedPointer::create();
    other->setId("6");
    // Only the share attribute is passed on to the page. The other attribute, sent for member 6,
    // must leave no call behind.
    emit world.members->memberAttributeUpdated(ITMemberListService::kAttributeShareEnabled, member);
    emit world.members->memberAttributeUpdated(ITMemberListService::MemberBaseAttribute(1), other);
    EXPECT_EQ(takeCalls(), QStringList({"share(5,1)"}));

    // The page can be destroyed while the manager lives on. The manager must then return null for
    // it and ignore source changes instead of using a dangling pointer.
    delete page.data();
    EXPECT_EQ(manager->getVideoSeatPage(1), nullptr);
    manager->onVideoSourceChanged();  // nothing to reach
}

}  // namespace

#include "video_seat_ui_mgr_test.moc"
