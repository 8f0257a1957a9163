// The share service end to end below the managers: the real gateway and
// data-centre libraries with their own "/share" module, the fake room
// service on loopback, the engine stand-in and the real room-entrance
// service. Start-up reads the room's list and current share through
// "/meeting_room/get_share_list" and "get_current_share"; the room's
// broadcasts then add, make current, update and close shares. With the real
// whiteboard library brought up by the attend result's token against the
// document fake, a shared whiteboard reaches the room service as
// "/meeting_room/create_share" with its sync ID, and the room's broadcast of
// it, followed by the courseware manager, binds the library's real view,
// where another member's stroke then shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <string>

#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "manager/kivo_whiteboard_manager.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "services/share/t_share_service.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"
#include "support/attended_room.h"
#include "support/in_room_fixture.h"
#include "support/program_world.h"
#include "support/room_services_world.h"
#include "support/strata_engine_fixture.h"
#include "support/whiteboard_engine_world.h"
#include "support/whiteboard_view_adapter.h"
#include "view/kivo_whiteboard_view.h"

using sorvel::services::TRoomEntranceService;
using sorvel::services::TShareService;
using sorvel::services::TWhiteboardIDQueryHandler;

namespace {

int g_wrapperOwner;

struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_share_integration"); }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

room_test::RoomFake& room() {
    return *world().room;
}

// A room-service broadcast as the gateway hands it to the data centre.
void broadcast(const std::string& api, const std::string& params) {
    KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteExecute(api, params);
}

class ShareIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(world().initResults, QList<bool>({true})); }
    void SetUp() override {
        ASSERT_TRUE(world().resetForTest(&g_wrapperOwner));
        entrance.setInitConfig(778);
        KivoCoreService::instance()->initRoomService();
    }
    void TearDown() override {
        if (shares)
            sorvel_test::InRoomFixture::postRoomEvent(shares.get(), TInRoomEvent::kLeaveRoom);
        shares.reset();
        engine.reset();
        kivo_testing::drainEvents();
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

TEST_F(ShareIntegrationTest, StartUpReadsTheRoomAndBroadcastsKeepTheList) {
    ASSERT_TRUE(room().Script(
        "/meeting_room/get_share_list",
        {R"({"code":0,"data":{"seq":1,"share_list":[{"id":"w1","title":"Board","type":1,)"
         R"("creator_id":4321,"meta_data":"{\"whiteboardId\":\"55\"}"}]}})"}));
    ASSERT_TRUE(room().Script("/meeting_room/get_current_share",
                              {R"({"code":0,"data":{"seq":1,"id":"w1"}})"}));
    ASSERT_NO_FATAL_FAILURE(sorvel_test::attendAndEnter(
        room(), entrance, sorvel_test::hostEnterParam("1001", "sdk-token-shares"),
        sorvel_test::hostAttendReply("1001")));
    world().services->addInterface("Sorvel.ITRoomEntranceService", &entrance);

    shares = std::make_unique<TShareService>();
    QSignalSpy init(shares.get(), &TShareService::initFinished);
    QStringList items;
    QObject::connect(shares.get(), &TShareService::listItemUpdated,
                     [&](TShareModelSharedPointer m, bool added, quint64 op) {
                         items << QString("%1%2 %3").arg(added ? "+" : "-", m->getID()).arg(op);
                     });
    QStringList current;
    QObject::connect(shares.get(), &TShareService::currentShareModelUpdated,
                     [&](TShareModelSharedPointer m) { current << (m ? m->getID() : "null"); });
    TInRoomEvent enter(TInRoomEvent::kEnterRoomResult);
    QCoreApplication::sendEvent(shares.get(), &enter);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return init.count() > 0; }));
    EXPECT_TRUE(init.at(0).at(0).toBool());
    EXPECT_EQ(items, QStringList({"+w1 0"}));
    EXPECT_EQ(current, QStringList({"w1"}));
    EXPECT_EQ(shares->currentShareModel()->getWhiteboardMetaData().whiteboardId, "55");
    EXPECT_EQ(shares->currentShareModel()->getCreatorID(), "4321");

    // A broadcast without a reason: the data centre sends -1 with the count.
    items.clear();
    current.clear();
    broadcast("/share/set_share_list",
              R"({"seq":2,"delta":1,"operator_uid":77,"operator_name":"Bo","change_list":[)"
              R"({"id":"m1","title":"a.mp4","type":3,"creator_id":77,"video_play_state":2}],)"
              R"("cur_share":{"seq":2,"id":"m1"}})");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !current.isEmpty(); }));
    EXPECT_EQ(items, QStringList({"+m1 77"}));
    EXPECT_EQ(current, QStringList({"m1"}));
    const TShareModelSharedPointer movie = shares->queryShareModel("m1");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->getVideoPlayState(), TShareModel::kVideoPlayStatePlaying);

    // A status change keeps the play state; a close leaves the current share.
    QSignalSpy paused(movie.data(), &TShareModel::videoPlayStateChanged);
    broadcast("/share/set_share_status", R"({"seq":3,"id":"m1","video_play_state":3})");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return paused.count() > 0; }));
    EXPECT_EQ(movie->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);
    items.clear();
    broadcast("/share/set_share_list",
              R"({"seq":4,"delta":-1,"operator_uid":77,"change_list":[{"id":"m1"}]})");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !items.isEmpty(); }));
    EXPECT_EQ(items, QStringList({"-m1 77"}));
    QStringList left;
    for (const TShareModelSharedPointer& share : shares->shareModelList())
        left << share->getID();
    EXPECT_EQ(left, QStringList({"w1"}));
}

TEST_F(ShareIntegrationTest, ASharedWhiteboardReachesTheRoomServiceWithItsSyncId) {
    ASSERT_TRUE(room().Script("/meeting_room/get_share_list",
                              {R"({"code":0,"data":{"seq":1,"share_list":[]}})"}));
    ASSERT_TRUE(room().Script("/meeting_room/get_current_share",
                              {R"({"code":0,"data":{"seq":1,"id":""}})"}));
    ASSERT_TRUE(room().Script("/meeting_room/create_share",
                              {R"({"code":0,"data":{"share_id":"w-new"}})"}));
    // The room's limits come with the attend reply.
    std::string attend = sorvel_test::hostAttendReply("1001");
    const std::string configs = "\"configs\":{\"im_type\":1";
    ASSERT_NE(attend.find(configs), std::string::npos);
    attend.insert(attend.find(configs) + configs.size(), ",\"max_whiteboard_count\":2");
    // The engine stand-in's room joins for real: its whiteboards need it.
    QSignalSpy entered(&entrance, &TRoomEntranceService::enterRoomResult);
    ASSERT_TRUE(room().Script("/room/v2/login", {attend}));
    entrance.attend(sorvel_test::hostEnterParam("1001", "sdk-token-shares"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_EQ(entered.at(0).at(0).toInt(), 0);
    world().services->addInterface("Sorvel.ITRoomEntranceService", &entrance);
    ASSERT_EQ(entrance.roomConfig().maxWhiteboardCount, 2);

    engine = std::make_unique<sorvel_test::WhiteboardEngineWorld>(nullptr);
    shares = std::make_unique<TShareService>();
    QSignalSpy init(shares.get(), &TShareService::initFinished);
    QSignalSpy ready(shares.get(), &TShareService::whiteboardSDKInitFinished);
    sorvel_test::InRoomFixture::postRoomEvent(
        shares.get(), TInRoomEvent::kAttendResult, 0, TInRoomEvent::kParamAttendResponse,
        QVariant::fromValue(sorvel_test::WhiteboardEngineWorld::attendResponse()));
    sorvel_test::InRoomFixture::postRoomEvent(shares.get(), TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return init.count() > 0 && ready.count() > 0; },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_TRUE(init.at(0).at(0).toBool());

    QStringList outcome;
    QVector<quint64> created;
    QObject watcher;
    QObject::connect(KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->whiteboardMananger(),
                     &KIVOWHITEBOARDVIEW::KivoWhiteboardManager::createWhiteboardFinished, &watcher,
                     [&](KIVOWHITEBOARDVIEW::KivoSeq, KIVOWHITEBOARDVIEW::KivoWhiteboardError,
                         qulonglong id) { created << id; });
    ASSERT_TRUE(shares->shareWhiteboard([&] { outcome << "success"; },
                                        [&](int code) { outcome << QString::number(code); }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !outcome.isEmpty(); },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_EQ(outcome, QStringList({"success"}));

    const room_test::ReceivedRequest sent = room().LastTo("/meeting_room/create_share");
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.Raw("type"), "1");
    TWhiteboardMetaData meta;
    ASSERT_TRUE(meta.fromJson(QString::fromStdString(sent.Text("meta_data"))));
    const quint64 syncId = meta.whiteboardId.toULongLong();
    ASSERT_NE(syncId, 0u);

    // The sync ID is the new whiteboard's, as every member's library finds it.
    TWhiteboardIDQueryHandler query;
    quint64 found = 0;
    ASSERT_TRUE(query.querySDKIdFromSyncId(syncId, &watcher,
                                           [&](quint64 id, const QString&) { found = id; }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return found != 0; }));
    EXPECT_EQ(created, QVector<quint64>{found});

    // The room's broadcast of the share makes it current; handed to the
    // courseware manager (the share manager's part), it binds the library's
    // real view in the sharing area to that whiteboard, which loads.
    TApplicationContext meeting;
    TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting);
    KIVOWHITEBOARDVIEW::KivoWhiteboardView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(640, 360);
    view.show();
    sorvel_test::WhiteboardViewAdapter adapter(&view);
    sorvel_test::CoursewarePageAdapter page;
    page.model = &adapter;
    meeting.addInterface("Sorvel.ITShareCoursewareUIMgr", &page);
    world().services->addInterface("Sorvel.ITShareService", shares.get());
    sorvel::inroom::mgr::TShareCoursewareMgr courseware;
    sorvel_test::InRoomFixture::postRoomEvent(&courseware, TInRoomEvent::kEnterRoomResult);
    QSignalSpy loaded(&adapter, &TWhiteboardViewModel::loadFileFinished);
    broadcast("/share/set_share_list",
              R"({"seq":2,"delta":1,"operator_uid":1001,"change_list":[{"id":"w-new",)"
              R"("title":"Board","type":1,"creator_id":1001,"meta_data":"{\"whiteboardId\":\")" +
                  std::to_string(syncId) + R"(\"}"}],"cur_share":{"seq":2,"id":"w-new"}})");
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return shares->currentShareModel() && shares->currentShareModel()->getID() == "w-new";
    }));
    EXPECT_TRUE(courseware.update(shares->currentShareModel()));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return loaded.count() > 0; }));
    EXPECT_EQ(loaded.at(0).at(1).value<KIVOWHITEBOARDVIEW::KivoWhiteboardError>(),
              KIVOWHITEBOARDVIEW::kWhiteboardNoError);
    EXPECT_EQ(view.whiteboardId(), found);
    EXPECT_TRUE(courseware.isWhiteboardSharing());

    // Another member draws on it: a grab of the view shows the stroke in the
    // room's drawing colour for that member (#2953ff).
    auto inked = [&view] {
        const QImage image = view.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += pixel.blue() > 200 && pixel.red() < 100 && pixel.green() < 150 ? 1 : 0;
            }
        }
        return count;
    };
    const int before = inked();
    const KivoWhiteboardPoint stroke[] = {{100, 100}, {300, 200}, {500, 150}};
    ASSERT_NE(kivo_strata_fake_whiteboard_remote_item(
                  entrance.roomConfig().roomId.toStdString().c_str(), syncId,
                  KIVO_WHITEBOARD_GRAPHIC_PATH, stroke, 3, 0, nullptr, "u2", "other"),
              0u);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return inked() > before + 20; }))
        << "no stroke in the view";
    view.setWhiteboardId(0);
    world().services->removeInterface("Sorvel.ITShareService");
    TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting, &meeting);
}

}  // namespace
