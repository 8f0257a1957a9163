// The share commands end to end below the managers: the real gateway and
// data-centre libraries with their own "/share" module, the fake room
// service on loopback, the real room-entrance service in the engine
// stand-in's room, and the real whiteboard library brought up with the
// attend result's token against the document fake. A shared whiteboard
// reaches the room service as "/meeting_room/create_share" with its sync ID.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <string>

#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "manager/kivo_whiteboard_manager.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "services/share/t_share_service.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"
#include "support/attended_room.h"
#include "support/in_room_fixture.h"
#include "support/program_world.h"
#include "support/room_services_world.h"
#include "support/strata_engine_fixture.h"
#include "support/whiteboard_engine_world.h"

using sorvel::services::TRoomEntranceService;
using sorvel::services::TShareService;
using sorvel::services::TWhiteboardIDQueryHandler;

namespace {

// Just its address is used: it is handed to resetForTest() as an owner mark, and the value is
// never read.
int g_wrapperOwner;

struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_share_commands_integration"); }
};

// Taken from programWorld() and not owned by the fixture. State can therefore carry over from one
// test to the next, which is why SetUp() resets it before anything else.
World& world() {
    return sorvel_test::programWorld<World>();
}

room_test::RoomFake& room() {
    return *world().room;
}

// Holds the part that a test builds on top of the program's world. SetUp() and TearDown() mirror
// each other: what is registered or started for a test is taken back before the fixture's members
// are destroyed.
class ShareCommandsIntegrationTest : public ::testing::Test {
  protected:
    // Exactly one successful start-up is asked for. If it failed, the suite stops here with that
    // cause and not later inside a test.
    static void SetUpTestSuite() { ASSERT_EQ(world().initResults, QList<bool>({true})); }
    void SetUp() override {
        ASSERT_TRUE(world().resetForTest(&g_wrapperOwner));
        // The entrance gets its configuration before a test calls attend() on it.
        entrance.setInitConfig(778);
        KivoCoreService::instance()->initRoomService();
    }
    void TearDown() override {
        // A test that fails early leaves shares empty, so the leave event is posted only when the
        // service was made.
        if (shares)
            sorvel_test::InRoomFixture::postRoomEvent(shares.get(), TInRoomEvent::kLeaveRoom);
        // The share service goes before the whiteboard engine it works with, and the events still
        // queued are run while the entrance is still registered.
        shares.reset();
        engine.reset();
        kivo_testing::drainEvents();
        // The test registers the address of a fixture member. It has to be withdrawn here, or the
        // services context would keep a pointer to an entrance that is destroyed with the fixture.
        world().services->removeInterface("Sorvel.ITRoomEntranceService");
        entrance.leave();
        sorvel_test::destroyCurrentEngine();
        kivo_strata_fake_register_as(nullptr);
        KivoCoreService::instance()->uninitRoomService();
    }

    std::unique_ptr<TShareService> shares;
    std::unique_ptr<sorvel_test::WhiteboardEngineWorld> engine;
    TRoomEntranceService entrance;
};

TEST_F(ShareCommandsIntegrationTest, ASharedWhiteboardReachesTheRoomServiceWithItsSyncId) {
    // The share service reads the list and the current share when the room is entered, so both
    // answers are scripted beforehand. Empty ones mean that whatever is shared later comes from
    // this test.
    ASSERT_TRUE(room().Script("/meeting_room/get_share_list",
                              {R"({"code":0,"data":{"seq":1,"share_list":[]}})"}));
    ASSERT_TRUE(room().Script("/meeting_room/get_current_share",
                              {R"({"code":0,"data":{"seq":1,"id":""}})"}));
    ASSERT_TRUE(room().Script("/meeting_room/create_share",
                              {R"({"code":0,"data":{"share_id":"w-new"}})"}));
    // The room's limits come with the attend reply.
    std::string attend = sorvel_test::hostAttendReply("1001");
    // The limit is inserted right behind this text, giving
    // "configs":{"im_type":1,"max_whiteboard_count":2. The assertion guards the insertion: a
    // find() without a match would make the position meaningless.
    const std::string configs = "\"configs\":{\"im_type\":1";
    ASSERT_NE(attend.find(configs), std::string::npos);
    attend.insert(attend.find(configs) + configs.size(), ",\"max_whiteboard_count\":2");
    // The engine stand-in's room joins for real: its whiteboards need it.
    QSignalSpy entered(&entrance, &TRoomEntranceService::enterRoomResult);
    // The answer must be in place before attend() sends the login, and it must already carry the
    // limit added above.
    ASSERT_TRUE(room().Script("/room/v2/login", {attend}));
    entrance.attend(sorvel_test::hostEnterParam("1001", "sdk-token-shares"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_EQ(entered.at(0).at(0).toInt(), 0);
    // Registered once the room is entered and before the share service is made, so the service
    // meets an entrance whose room configuration is already filled in.
    world().services->addInterface("Sorvel.ITRoomEntranceService", &entrance);
    ASSERT_EQ(entrance.roomConfig().maxWhiteboardCount, 2);

    // Takes no room name, unlike the engine world of the share commands tests, as attend() has
    // already brought this test into a room.
    engine = std::make_unique<sorvel_test::WhiteboardEngineWorld>(nullptr);
    shares = std::make_unique<TShareService>();
    QSignalSpy init(shares.get(), &TShareService::initFinished);
    QSignalSpy ready(shares.get(), &TShareService::whiteboardSDKInitFinished);
    // This event hands over the token for the whiteboard library, and the enter event after it
    // starts the reading of the shares. Neither waits for the other, so both finish signals are
    // awaited together and may come in either order.
    sorvel_test::InRoomFixture::postRoomEvent(
        shares.get(), TInRoomEvent::kAttendResult, 0, TInRoomEvent::kParamAttendResponse,
        QVariant::fromValue(sorvel_test::WhiteboardEngineWorld::attendResponse()));
    sorvel_test::InRoomFixture::postRoomEvent(shares.get(), TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return init.count() > 0 && ready.count() > 0; },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_TRUE(init.at(0).at(0).toBool());

    QStringList outcome;
    QVector<quint64> created;
    // Declared after the vector that its handler fills, so it is destroyed first and the
    // connection ends before the vector is gone.
    QObject watcher;
    QObject::connect(KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->whiteboardMananger(),
                     &KIVOWHITEBOARDVIEW::KivoWhiteboardManager::createWhiteboardFinished, &watcher,
                     [&](KIVOWHITEBOARDVIEW::KivoSeq, KIVOWHITEBOARDVIEW::KivoWhiteboardError,
                         qulonglong id) { created << id; });
    // True says only that the work has begun. The result comes later through one of the two
    // callbacks, and both write to the same list, so a failure shows its code there.
    ASSERT_TRUE(shares->shareWhiteboard([&] { outcome << "success"; },
                                        [&](int code) { outcome << QString::number(code); }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !outcome.isEmpty(); },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_EQ(outcome, QStringList({"success"}));

    const room_test::ReceivedRequest sent = room().LastTo("/meeting_room/create_share");
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.Raw("type"), "1");
    // The metadata is a JSON text inside the request's JSON, so it has to be parsed a second time
    // before the ID can be read.
    TWhiteboardMetaData meta;
    ASSERT_TRUE(meta.fromJson(QString::fromStdString(sent.Text("meta_data"))));
    // toULongLong() gives 0 for text that is not a number, so the check against 0 covers an
    // unreadable ID as well as an empty one.
    const quint64 syncId = meta.whiteboardId.toULongLong();
    ASSERT_NE(syncId, 0u);

    // The sync ID is the new whiteboard's, as every member's library finds it.
    TWhiteboardIDQueryHandler query;
    // 0 doubles as "no answer yet" for the wait below, which works because the ID looked for is
    // not 0.
    quint64 found = 0;
    ASSERT_TRUE(query.querySDKIdFromSyncId(syncId, &watcher,
                                           [&](quint64 id, const QString&) { found = id; }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return found != 0; }));
    // Comparing the whole list shows two things at once: a single whiteboard was made, and it is
    // the one that the sync ID leads to.
    EXPECT_EQ(created, QVector<quint64>{found});
}

}  // namespace
