// Visible cells become batched stop and play orders on the stream service.
#include <gtest/gtest.h>

#include "managers/in_room/in_room_catalogue.h"
#include "managers/in_room/logic/video_rendering/t_video_sources_mgr.h"
#include "managers/in_room/logic/video_rendering/t_visible_video_source_mgr.h"
#include "old_controllers/video_player/source/kivo_video_source_model_p.h"
#include "support/in_room_fixture.h"
#include "support/stream_service_stub.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TVideoSourcesMgr;
using sorvel::inroom::mgr::TVisibleVideoSourceMgr;
using sorvel_test::InRoomFixture;

namespace {

using Orders = QList<QPair<QString, bool>>;  // user ID, large

// Shorter than the 50 ms a new manager starts with, so that waiting past a batch costs little.
constexpr int kBatchMs = 20;

// Keeps the order of the cells, so an expected list also fixes the order in which the users are
// named.
Orders ordersOf(const QList<TViewCellInfo>& cells) {
    Orders orders;
    for (const TViewCellInfo& cell : cells)
        orders.append({cell.userID, cell.large});
    return orders;
}

// Keeps one entry for each call, so stops.size() counts calls and not cells. A call with no cells
// is recorded too: plays[0] equal to Orders() means that play was ordered with an empty list.
class RecordingStreams : public sorvel_test::StreamServiceStub {
  public:
    void stopVideoStreams(const QList<TViewCellInfo>& cells) override { stops.append(ordersOf(cells)); }
    void playVideoStreams(const QList<TViewCellInfo>& cells) override { plays.append(ordersOf(cells)); }
    QList<Orders> stops;
    QList<Orders> plays;
};

class VisibleVideoSourceMgrTest : public ::testing::Test {
  protected:
    // The members are added before the room event goes to the source manager. After it a, b and c
    // are sources, which the empty-list test shows by getting a stop for each.
    void SetUp() override {
        fx.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"), &sources);
        fx.finishServices();
        fx.setRoom(1, QStringLiteral("r1"));
        for (const char* id : {"a", "b", "c"})
            fx.members->addMember(id, true, true);
        InRoomFixture::postRoomEvent(&sources, 4002);
        visible.setBatchInterval(kBatchMs);
    }

    // The count is the total since the test began, as plays is not cleared in between: the second
    // batch needs waitForSend(2).
    bool waitForSend(int count = 1) {
        return kivo_testing::waitUntil([&] { return streams.plays.size() >= count; });
    }

    static TViewCellInfo cell(const char* id, bool large = true) { return {QString(id), large}; }

    InRoomFixture fx;
    RecordingStreams streams;
    TVideoSourcesMgr sources;
    TVisibleVideoSourceMgr visible;
};

TEST_F(VisibleVideoSourceMgrTest, TwoFullReportsInOneBatchSendOnceWithTheSecondState) {
    // b shows in a large tile: hidden, but with the full layer.
    sources.query("b")->d_func()->addPlayerSmallRenderZoneFlag(1, false);
    visible.setVisibleVideoSourceList({cell("a"), cell("b", false)});
    // A full report replaces the one before it: a keeps only its later size, b is missing and so
    // has to stop, and c starts.
    visible.setVisibleVideoSourceList({cell("a", false), cell("c")});
    ASSERT_TRUE(waitForSend());
    ASSERT_TRUE(kivo_testing::waitPastDelay(kBatchMs));  // no second batch
    ASSERT_EQ(streams.stops.size(), 1);
    ASSERT_EQ(streams.plays.size(), 1);
    // b stops as large although it was last reported small: the size in a stop comes from the flag
    // set on its source above.
    EXPECT_EQ(streams.stops[0], Orders({{"b", true}}));
    EXPECT_EQ(streams.plays[0], Orders({{"a", false}, {"c", true}}));
}

TEST_F(VisibleVideoSourceMgrTest, VisibleThenHiddenGivesAStopOnly) {
    visible.setVideoSourceVisible(cell("a"), true);
    // Moves a from the cells to play to those to stop, so the batch names it once and the play
    // order goes out empty.
    visible.setVideoSourceVisible(cell("a"), false);
    visible.setVideoSourceVisible(cell("nobody"), true);  // not a source: ignored
    ASSERT_TRUE(waitForSend());
    EXPECT_EQ(streams.stops[0], Orders({{"a", true}}));
    EXPECT_EQ(streams.plays[0], Orders());
}

TEST_F(VisibleVideoSourceMgrTest, AnUnknownCellAloneStartsNothing) {
    visible.setVideoSourceVisible(cell("nobody"), true);
    ASSERT_TRUE(kivo_testing::waitPastDelay(kBatchMs));
    EXPECT_TRUE(streams.plays.isEmpty());
}

TEST_F(VisibleVideoSourceMgrTest, AnEmptyListStopsEverySourceAndLaterSendsRepeatPresentMembers) {
    visible.setVisibleVideoSourceList({});
    ASSERT_TRUE(waitForSend());
    // No tile reported yet: every source counts as small.
    EXPECT_EQ(streams.stops[0], Orders({{"a", false}, {"b", false}, {"c", false}}));
    EXPECT_EQ(streams.plays[0], Orders());

    // b leaves: its entry goes; the others are repeated.
    TMemberModelSharedPointer b = fx.members->getMemberWithUserID("b");
    sources.removeVideoSource(b);
    visible.setVideoSourceVisible(cell("a"), true);
    ASSERT_TRUE(waitForSend(2));
    // The sets outlive a send: c is stopped again though nothing new was said of it, while a has
    // moved over to the play order.
    EXPECT_EQ(streams.stops[1], Orders({{"c", false}}));
    EXPECT_EQ(streams.plays[1], Orders({{"a", true}}));
}

TEST_F(VisibleVideoSourceMgrTest, ReportsWithoutAStreamServiceAreDropped) {
    EXPECT_EQ(TVisibleVideoSourceMgr().batchInterval(), 50);
    TContextEngine::context(TContextEngine::kContextTypeServices)
        ->removeInterface(QStringLiteral("Sorvel.ITStreamService"));
    visible.setVisibleVideoSourceList({cell("a")});
    visible.setVideoSourceVisible(cell("b"), true);
    fx.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
    // Sends without the timer. Both reports came while no service stood in the context, so neither
    // left a cell behind, yet a stop and a play order still go out, both empty.
    visible.onTimeout();
    ASSERT_EQ(streams.plays.size(), 1);
    EXPECT_EQ(streams.plays[0], Orders());
    EXPECT_EQ(streams.stops[0], Orders());
}

TEST_F(VisibleVideoSourceMgrTest, WithoutAStreamServiceThePendingSetsWaitForTheNextTimeout) {
    visible.setVisibleVideoSourceList({cell("a")});
    TContextEngine::context(TContextEngine::kContextTypeServices)
        ->removeInterface(QStringLiteral("Sorvel.ITStreamService"));
    // Here the service goes after the report, not before it. The timeout finds none and keeps the
    // sets, so the call by hand below still sends them.
    ASSERT_TRUE(kivo_testing::waitPastDelay(kBatchMs));
    EXPECT_TRUE(streams.plays.isEmpty());
    fx.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
    visible.onTimeout();
    ASSERT_EQ(streams.plays.size(), 1);
    EXPECT_EQ(streams.plays[0], Orders({{"a", true}}));
    EXPECT_EQ(streams.stops[0], Orders({{"b", false}, {"c", false}}));
}

TEST(VideoRenderingCatalogueTest, TheRealManagersStandUnderTheirIds) {
    for (const char* id : {"Sorvel.ITVideoSourcesMgr", "Sorvel.ITVisibleVideoSourceMgr"}) {
        const QString className = sorvel::inroom::mgr::in_room_catalogue::classes().value(id);
        // A QObject class is registered with the meta-type system by its pointer, so the name
        // looked up ends in an asterisk. For a name that is not registered the meta object is
        // null, which the assertion stops before it is used.
        const QByteArray typeName = (className + QLatin1Char('*')).toLatin1();
        const QMetaObject* meta = QMetaType::metaObjectForType(QMetaType::type(typeName.constData()));
        ASSERT_NE(meta, nullptr) << id;
        EXPECT_EQ(QString::fromLatin1(meta->className()), className);
    }
}

}  // namespace
