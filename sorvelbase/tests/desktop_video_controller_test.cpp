// The desktop video controller over the real video-sources and visible-source
// managers: the streams played are the window's shown sources in every mode,
// the room is followed only after the loads that say so, the view sits at
// the top right of its screen out of the capture, and a closed view comes
// back fresh.
#include <gtest/gtest.h>

#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QStateMachine>

#include "managers/in_room/logic/video_rendering/t_video_sources_mgr.h"
#include "managers/in_room/logic/video_rendering/t_visible_video_source_mgr.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_controller.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_controller_p.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window_p.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_placed_tool_button.h"
#include "support/in_room_fixture.h"
#include "support/stream_service_stub.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::inroom::mgr::TVideoSourcesMgr;
using sorvel::inroom::mgr::TVisibleVideoSourceMgr;
using sorvel_test::InRoomFixture;

// Short, so the waits on the manager's batches end quickly. The last test also measures silence by
// it: two intervals, 40 ms, without a play order.
constexpr int kBatchMs = 20;

// The stream service's side of the visible-source manager: each batch's
// stop and play orders (user IDs; the large flag of each).
class RecordingStreams : public sorvel_test::StreamServiceStub {
  public:
    void stopVideoStreams(const QList<TViewCellInfo>& cells) override { stops << ids(cells); }
    // A call with no cells still appends an empty list, so the size of `plays` counts batches and
    // an empty batch differs from none at all.
    void playVideoStreams(const QList<TViewCellInfo>& cells) override {
        plays << ids(cells);
        for (const TViewCellInfo& cell : cells)
            anyLarge = anyLarge || cell.large;
    }
    static QStringList ids(const QList<TViewCellInfo>& cells) {
        QStringList list;
        for (const TViewCellInfo& cell : cells)
            list << cell.userID;
        return list;
    }
    QList<QStringList> stops;
    QList<QStringList> plays;
    // Never set back: a false at the end of a test covers the batches before it too.
    bool anyLarge = false;
};

// The registry's load hooks, called as it would.
class LoadedController : public KivoDesktopVideoController {
  public:
    using KivoDesktopVideoController::viewDidLoad;
};

// The controller is a member initialiser, so it exists before SetUp registers the managers; it
// meets them only when a test shows the view. It is declared last because it works on the members
// above it.
class DesktopVideoControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_screencapture_fake_reset();
        world.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
        TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"), &sources);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITVisibleVideoSourceMgr"), &visible);
        world.finishServices();
        world.setRoom(1, QStringLiteral("r1"));
        world.entrance->config.hostName = QStringLiteral("the host");
        visible.setBatchInterval(kBatchMs);
        InRoomFixture::postRoomEvent(&sources, 4002);
        world.members->addMember("me", true, true, true);
        for (int i = 0; i < 5; ++i)
            world.members->addMember(QStringLiteral("m%1").arg(i), true, true);
        emit world.members->initFinished(true, false);
        // Self and five others are two more than a page of four, so the second page overlaps the
        // first: 0 to 3, then 2 to 5.
        ASSERT_EQ(sources.videoSourceCount(), 6);
    }
    // Drops the controller and its view while the managers, the stream stub and the world still
    // stand.
    void TearDown() override { controller.reset(); }

    // Null once the view is closed, and the helpers that go through it do not check: after a
    // close, call showView() before using them.
    KivoDesktopVideoWindow* window() const { return controller->d_func()->window; }
    KivoDesktopVideoWindowPrivate* w() const { return window()->d_func(); }
    QStringList sourceIds(int first, int count) const {
        QStringList ids;
        for (const auto& source : sources.videoSources().mid(first, count))
            ids << source->id();
        return ids;
    }
    // The last batch's played streams, once a batch after `before` ran.
    QStringList playedAfter(int before) {
        // Take `before` ahead of the action under test, or its batch may already be counted and
        // the wait runs out. A timeout only records a failure and goes on, hence the check for an
        // empty list below.
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return streams.plays.size() > before; }));
        return streams.plays.isEmpty() ? QStringList() : streams.plays.last();
    }
    // The visible-source manager orders the streams its own way.
    static QStringList sorted(QStringList ids) {
        ids.sort();
        return ids;
    }
    bool inState(QAbstractState* state) const {
        // The configuration holds the active states together with their parents, so a nested state
        // and the one around it can both be found here.
        return w()->stateMachine->configuration().contains(state);
    }
    void showView() {
        controller->showMainView();
        // The state machine starts through the event loop; a click made before it runs would not
        // move it to another state.
        ASSERT_TRUE(kivo_testing::waitUntil([this] { return w()->stateMachine->isRunning(); }));
    }

    InRoomFixture world;
    RecordingStreams streams;
    TVideoSourcesMgr sources;
    TVisibleVideoSourceMgr visible;
    std::unique_ptr<LoadedController> controller = std::make_unique<LoadedController>();
};

// One walk through the modes: only self, all members, page down, fold, unfold. Each step compares
// the streams ordered with the sources the window says it shows.
TEST_F(DesktopVideoControllerTest, ThePlayedStreamsAreTheShownSourcesInEveryMode) {
    showView();
    ASSERT_TRUE(inState(w()->onlySelfState));
    EXPECT_EQ(playedAfter(0), QStringList{"me"});
    EXPECT_FALSE(streams.anyLarge) << "small tiles play the base layer";

    int before = streams.plays.size();
    w()->modeButton->click();
    ASSERT_TRUE(inState(w()->showAllState));
    const QStringList firstPage = window()->sourceIdList();
    ASSERT_EQ(firstPage.size(), 4);
    EXPECT_EQ(sorted(playedAfter(before)), sorted(firstPage));
    before = streams.plays.size();
    w()->pageDownButton->click();
    // A full step from 0 to 3 would be 4 to 7, but the last of six sources is 5, so the page is
    // pulled back to 2 to 5 and stays full.
    ASSERT_EQ(window()->shownRange(), qMakePair(2, 5)) << "the last page";
    const QStringList secondPage = window()->sourceIdList();
    EXPECT_EQ(sorted(playedAfter(before)), sorted(secondPage));
    // Two stopped and four played make up the six sources, with none missing and none in both
    // lists.
    EXPECT_EQ(sorted(streams.stops.last() + secondPage), sorted(sourceIds(0, 6)));

    before = streams.plays.size();
    w()->foldButton->click();
    ASSERT_TRUE(inState(w()->foldedState));
    // Folding sends a batch with nothing to play, and its stop order names all six sources, not
    // just the four that were on the page.
    EXPECT_EQ(playedAfter(before), QStringList());
    EXPECT_EQ(streams.stops.last().size(), 6) << "folded: every member stream stops";
    before = streams.plays.size();
    w()->foldButton->click();
    EXPECT_EQ(playedAfter(before).size(), 4) << "unfolded: the page plays again";
    EXPECT_EQ(sorted(streams.plays.last()), sorted(window()->sourceIdList()));
    EXPECT_FALSE(streams.anyLarge);
}

// `lastSourceCount` serves as the probe: it moves only when the window is refreshed, while the
// manager's own count grows with each member added.
TEST_F(DesktopVideoControllerTest, TheRoomIsFollowedOnlyAfterAFurtherEntryOrAPreparedRoom) {
    showView();
    ASSERT_EQ(w()->ownSource->id(), "me");
    w()->modeButton->click();
    ASSERT_TRUE(inState(w()->showAllState));
    const int shownBefore = w()->lastSourceCount;
    // This load starts no following: with "late" the manager holds 7 sources while the window
    // stays at its earlier 6.
    controller->viewDidLoad(RoomService::kLoadReasonRoomLogin, 0);
    world.members->addMember("late", true, true);
    ASSERT_EQ(sources.videoSourceCount(), 7);
    EXPECT_EQ(w()->lastSourceCount, shownBefore) << "a first login does not follow the room";
    // Showing a view that is already up refreshes it once, from 6 to 7, but does not begin to
    // follow: the next member leaves it at 7.
    controller->showMainView();
    EXPECT_EQ(w()->lastSourceCount, 7) << "showing reads the room again";

    world.members->addMember("unfollowed", true, true);
    EXPECT_EQ(w()->lastSourceCount, 7);
    // Catches up with the member missed so far, 7 to 8, and starts following, so "later" brings 9
    // with no further call.
    controller->viewDidLoad(RoomService::kLoadReasonRoomPrepared, 0);
    EXPECT_EQ(w()->lastSourceCount, 8) << "refreshed at once";
    world.members->addMember("later", true, true);
    EXPECT_EQ(w()->lastSourceCount, 9) << "and from then on";
    // The room is followed already; a repeated login must keep it so, and "last" takes the count
    // from 9 to 10.
    controller->viewDidLoad(RoomService::kLoadReasonRepeatedLogin, 0);
    world.members->addMember("last", true, true);
    EXPECT_EQ(w()->lastSourceCount, 10);
}

TEST_F(DesktopVideoControllerTest, TheViewSitsTopRightOutOfTheCaptureAndNamesHostsAndAdmins) {
    world.members->getMemberWithUserID("m1")->setRole(kMemberRoleHost);
    world.members->getMemberWithUserID("m2")->setRole(kMemberRoleAdmin);
    showView();
    QWidget* view = controller->mainView(false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([view] { return view->isVisible(); }));
    const QRect area = view->screen()->availableGeometry();
    // Ten pixels in from the right edge and ten down. On an available area of 1920 by 1080 at the
    // origin, the top right pixel is (1919, 0) and the view's is (1909, 10).
    EXPECT_EQ(view->frameGeometry().topRight(), area.topRight() + QPoint(-10, 10));
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window is a plain child of the view, so the view is the one native window to keep out of
    // the capture.
    EXPECT_EQ(window()->parentWidget(), view);
    EXPECT_FALSE(window()->isWindow());
    EXPECT_TRUE(window()->isVisible());
    const QImage picture = view->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 5).alpha(), 255) << "the window paints the view";

    // Room for four handles where one is expected: a second private window would lengthen the list
    // and fail the comparison instead of being cut off.
    std::vector<KivoWindowHandle> marked(4);
    marked.resize(kivo_screencapture_fake_private_windows(marked.data(), 4));
    EXPECT_EQ(marked, std::vector<KivoWindowHandle>{static_cast<KivoWindowHandle>(view->winId())});

    EXPECT_EQ(window()->property("self_id").toString(), "me");
    EXPECT_EQ(window()->property("host_name").toString(), "the host");
    // One host, one admin, one member with neither role, and an ID that is not in the room, which
    // must count as neither.
    const struct {
        const char* id;
        bool host;
        bool admin;
    } roles[] = {{"m1", true, false}, {"m2", false, true}, {"m3", false, false}, {"nobody", false, false}};
    for (const auto& role : roles) {
        EXPECT_EQ(w()->isHost(role.id), role.host) << role.id;
        EXPECT_EQ(w()->isAdmin(role.id), role.admin) << role.id;
    }
}

TEST_F(DesktopVideoControllerTest, ClosingDropsTheWindowAndShowingAgainBuildsAFreshOneShowingSelf) {
    showView();
    w()->modeButton->click();
    ASSERT_TRUE(inState(w()->showAllState));
    // A QPointer turns null when its widget is destroyed, so the wait below sees the real deletion
    // and not just a hidden view.
    QPointer<QWidget> view = controller->mainView(false);
    controller->closeMainView();
    ASSERT_TRUE(kivo_testing::waitUntil([&view] { return view.isNull(); }));
    EXPECT_EQ(window(), nullptr);
    // With false, asking for the view does not build one.
    EXPECT_EQ(controller->mainView(false), nullptr);

    const int before = streams.plays.size();
    showView();
    ASSERT_NE(window(), nullptr);
    // The view was closed in all-members mode, yet the new one starts at only self: the mode
    // belongs to the window and goes with it.
    EXPECT_TRUE(inState(w()->onlySelfState));
    EXPECT_EQ(playedAfter(before), QStringList{"me"});
}

TEST_F(DesktopVideoControllerTest, WithoutTheRoomsManagersNothingIsPlayedAndNoOwnSourceIsFound) {
    TApplicationContext* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    // Withdrawn before the first show, so the controller meets the view, the stream request and
    // the mode change without either manager.
    inMeeting->removeInterface(QStringLiteral("Sorvel.ITVisibleVideoSourceMgr"));
    inMeeting->removeInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"));
    showView();
    controller->onAdjustPullStreamStrategyRequest({"me", "m1"});
    w()->modeButton->click();
    // Absence can only be shown by waiting: a play order caused by the steps above would have come
    // within two batch intervals.
    ASSERT_TRUE(kivo_testing::waitPastDelay(2 * kBatchMs));
    EXPECT_TRUE(streams.plays.isEmpty());
    EXPECT_TRUE(window()->sourceIdList().isEmpty());
}

}  // namespace
