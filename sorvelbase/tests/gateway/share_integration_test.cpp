// The share service end to end below the managers: the real gateway and
// data-centre libraries with their own "/share" module, the fake room
// service on loopback, the engine stand-in and the real room-entrance
// service. Start-up reads the room's list and current share through
// "/meeting_room/get_share_list" and "get_current_share"; the room's
// broadcasts then add, make current, update and close shares. With the real
// whiteboard library brought up by the attend result's token against the
// document fake, a shared whiteboard reaches the room service as
// "/meeting_room/create_share" with its sync ID. With the engine stand-ins
// meeting at the loopback relay, the room service's broadcast of that share
// makes it current, the share manager hands it to the courseware manager,
// which binds a whiteboard view through the sharing area's view model; a
// stroke the peer program draws on that whiteboard shows in the view. The
// peer's own whiteboard, shared by the room the same way, shows too, and
// the peer hears that this client opened it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <sstream>
#include <string>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "manager/kivo_whiteboard_manager.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/logic/share/t_share_mgr.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "services/share/t_share_service.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"
#include "support/attended_room.h"
#include "support/in_room_fixture.h"
#include "support/program_world.h"
#include "support/relay_room.h"
#include "support/room_services_world.h"
#include "support/share_service_start.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltips_double.h"
#include "support/whiteboard_engine_world.h"
#include "interfaces/managers/t_whiteboard_view_model.h"
#include "managers/in_room/ui/normal_sharing/t_share_courseware_ui_mgr.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"
#include "testing/stroke_pixels.h"
#include "view/kivo_whiteboard_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using kivo::testing::MediaRelay;
using kivo::testing::PeerProcess;
using sorvel::inroom::mgr::TShareCoursewareMgr;
using sorvel::inroom::mgr::TShareMgr;
using sorvel::services::TMeetingMemberListService;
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

    // Attends room 1001 as its host, with room for two whiteboards. The
    // engine stand-in's room joins for real: its whiteboards need it.
    void attendJoined() {
        std::string attend = sorvel_test::hostAttendReply("1001");
        const std::string configs = "\"configs\":{\"im_type\":1";
        ASSERT_NE(attend.find(configs), std::string::npos);
        attend.insert(attend.find(configs) + configs.size(), ",\"max_whiteboard_count\":2");
        QSignalSpy entered(&entrance, &TRoomEntranceService::enterRoomResult);
        ASSERT_TRUE(room().Script("/room/v2/login", {attend}));
        entrance.attend(sorvel_test::hostEnterParam("1001", "sdk-token-shares"));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; },
                                            kivo_testing::kPhaseDeadlineMs));
        ASSERT_EQ(entered.at(0).at(0).toInt(), 0);
        world().services->addInterface("Sorvel.ITRoomEntranceService", &entrance);
        ASSERT_EQ(entrance.roomConfig().maxWhiteboardCount, 2);
    }
    // The share service told of the attend (its whiteboard token) and the
    // enter, as the room tells its services; returns once it read the
    // room's shares and the whiteboard library is up.
    void startShares() {
        engine = std::make_unique<sorvel_test::WhiteboardEngineWorld>(nullptr);
        shares = std::make_unique<TShareService>();
        ASSERT_NO_FATAL_FAILURE(sorvel_test::startShareService(shares.get()));
    }

    // The library IDs of the whiteboards made from now on, while `watcher` lives.
    static void noteCreatedWhiteboards(QObject* watcher, QVector<quint64>* ids) {
        QObject::connect(
            KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->whiteboardMananger(),
            &KIVOWHITEBOARDVIEW::KivoWhiteboardManager::createWhiteboardFinished, watcher,
            [ids](KIVOWHITEBOARDVIEW::KivoSeq, KIVOWHITEBOARDVIEW::KivoWhiteboardError,
                  qulonglong id) { *ids << id; });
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
    ASSERT_NO_FATAL_FAILURE(attendJoined());
    ASSERT_NO_FATAL_FAILURE(startShares());

    QStringList outcome;
    QVector<quint64> created;
    QObject watcher;
    noteCreatedWhiteboards(&watcher, &created);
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
}

// What follows "ok <command> " in a peer's reply, "" when it was refused.
std::string replyValue(const std::string& reply, const std::string& command) {
    const std::string head = "ok " + command + " ";
    return reply.rfind(head, 0) == 0 ? reply.substr(head.size()) : std::string();
}

// The room of the whiteboard share: the engine stand-ins meet at the
// loopback relay, where the test speaks as the room service; the real
// meeting member list, share manager and courseware manager beside the
// share service; the sharing area's real courseware page with its
// whiteboard view, shown off screen.
class SharedWhiteboardTest : public ShareIntegrationTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relay.running()) << relay.error();
        ShareIntegrationTest::SetUp();
        kivo_strata_fake_set_relay(relay.address().c_str());
        TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting);
        TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global);
        global.addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(1280, 720);
        page->show();
        meeting.addInterface("Sorvel.ITShareCoursewareUIMgr", &coursewarePage);
    }
    void TearDown() override {
        peer.reset();
        courseware.reset();
        shareMgr.reset();
        view.setWhiteboardId(0);
        members.reset();
        kivo_testing::drainEvents();
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
        for (const char* id : {"Sorvel.ITShareService", "Sorvel.ITMemberListService",
                               "Sorvel.ITMeetingMemberListService"})
            world().services->removeInterface(id);
        ShareIntegrationTest::TearDown();
        kivo_strata_fake_set_relay("");
    }

    // The room's services and managers as the room brings them up: the
    // member list and the share service first, then the share managers.
    void enterRoom() {
        ASSERT_NO_FATAL_FAILURE(attendJoined());
        members = std::make_unique<TMeetingMemberListService>();
        world().services->addInterface("Sorvel.ITMemberListService", members.get());
        world().services->addInterface("Sorvel.ITMeetingMemberListService", members.get());
        QSignalSpy listed(members.get(), &TMeetingMemberListService::initFinished);
        sorvel_test::InRoomFixture::postRoomEvent(members.get(), TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return listed.count() > 0; }));
        ASSERT_TRUE(members->currentMember());
        ASSERT_TRUE(members->currentMember()->shareEnabled());
        ASSERT_NO_FATAL_FAILURE(startShares());
        world().services->addInterface("Sorvel.ITShareService", shares.get());
        shareMgr = std::make_unique<TShareMgr>();
        courseware = std::make_unique<TShareCoursewareMgr>();
        meeting.addInterface("Sorvel.ITShareMgr", shareMgr.get());
        meeting.addInterface("Sorvel.ITShareCoursewareMgr", courseware.get());
        for (QObject* manager :
             {static_cast<QObject*>(shareMgr.get()), static_cast<QObject*>(courseware.get())})
            sorvel_test::InRoomFixture::postRoomEvent(manager, TInRoomEvent::kEnterRoomResult);
    }

    // A room broadcast of the room service to every member of room 1001.
    void broadcastToRoom(int number, const QJsonObject& data) {
        sorvel_test::broadcastToRoom(relay, "1001", number, data);
    }

    // The peer program as member 77 of the room at the relay, its
    // whiteboard module up.
    void joinPeer() {
        ASSERT_NO_FATAL_FAILURE(sorvel_test::joinPeer(relay, &peer));
        const std::string seq = replyValue(peer->Command("wb_init"), "wb_init");
        ASSERT_EQ(peerEvent("event wb_init "), "event wb_init " + seq + " 0");
    }
    // The peer's next line with the prefix while this client's event loop
    // runs: its engine answers on the main thread only.
    std::string peerEvent(const std::string& prefix) { return sorvel_test::peerEvent(*peer, prefix); }

    // A point of the whiteboard as the view shows it.
    QPoint inView(QPointF scene) {
        auto* canvas = view.findChild<KIVOWHITEBOARDVIEW::KivoWhiteboardCanvasView*>();
        return canvas ? canvas->viewport()->mapTo(&view, canvas->mapFromScene(scene)) : QPoint();
    }

    // The room of host 4321 (Ann) and member 77 (Bo), both allowed to
    // share, with no share yet; the room service names new shares
    // "1001-s1" on.
    void scriptRoom() {
        ASSERT_TRUE(room().Script("/meeting_room/login_room",
                                  {"{\"code\":0,\"data\":{\"room\":{\"room_mode\":1},\"user\":" +
                                   sorvel_test::meetingAttendee("4321", 1, "Ann") + "}}"}));
        ASSERT_TRUE(
            room().Script("/meeting_room/get_attendee_list",
                          {"{\"code\":0,\"data\":{\"attendee_list\":[" +
                           sorvel_test::meetingAttendee("4321", 1, "Ann") + "," + sorvel_test::meetingAttendee("77", 2, "Bo") + "]}}"}));
        ASSERT_TRUE(room().Script("/meeting_room/get_share_list",
                                  {R"({"code":0,"data":{"seq":1,"share_list":[]}})"}));
        ASSERT_TRUE(room().Script("/meeting_room/get_current_share",
                                  {R"({"code":0,"data":{"seq":1,"id":""}})"}));
        ASSERT_TRUE(
            room().Script("/meeting_room/create_share", {R"({"code":0,"data":{"id":"1001-s1"}})"}));
    }
    // The room service's broadcast of a new whiteboard share "1001-s1",
    // current at once, as the local services send it.
    void broadcastNewWhiteboard(const QString& title,
                                const QString& metaData,
                                int creator,
                                const QString& creatorName) {
        const QJsonObject created{
            {"id", "1001-s1"},       {"title", title},        {"type", 1},
            {"meta_data", metaData}, {"creator_id", creator}, {"creator_name", creatorName},
            {"sheet_index", 1},      {"video_play_state", 1}};
        broadcastToRoom(3001,
                        QJsonObject{{"seq", 2},
                                    {"delta", 1},
                                    {"reason", 1},
                                    {"operator_uid", creator},
                                    {"operator_name", creatorName},
                                    {"change_list", QJsonArray{created}},
                                    {"cur_share", QJsonObject{{"seq", 2}, {"id", "1001-s1"}}}});
    }
    // The tooltips' texts so far.
    QStringList told() const {
        QStringList texts;
        for (const ITTooltipUIMgr::TooltipParam& tip : tooltips.shown)
            texts << tip.text;
        return texts;
    }
    // The peer draws on the first page of `board` at this view's size; the
    // view's picture has the stroke's colour along its path, and only there.
    void expectThePeersStrokeInTheView(quint64 board) {
        char size[256] = {};
        // The view tells the library its size once it is laid out.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return kivo_strata_fake_call_args("kivo_whiteboard_set_size", 0, size,
                                                  sizeof size) > 0;
            },
            kivo_testing::kPhaseDeadlineMs));
        std::istringstream fields(std::string(size).substr(1));
        quint64 sizedId = 0;
        int width = 0, height = 0;
        char comma = 0;
        fields >> sizedId >> comma >> width >> comma >> height;
        ASSERT_EQ(sizedId, board) << size;
        ASSERT_GT(width, 0) << size;
        ASSERT_EQ(peer->Command("wb_size " + std::to_string(board) + " " + std::to_string(width) +
                                " " + std::to_string(height)),
                  "ok wb_size 0");
        const QVector<QPointF> stroke{{200, 150}, {400, 300}, {600, 200}};
        std::string draw = "wb_draw " + std::to_string(board);
        for (const QPointF& point : stroke)
            draw += " " + std::to_string(int(point.x())) + "," + std::to_string(int(point.y()));
        ASSERT_FALSE(replyValue(peer->Command(draw), "wb_draw").empty());

        QVector<QPoint> path;
        for (const QPointF& point : stroke)
            path << inView(point);
        ASSERT_NE(path.first(), path.last()) << "no canvas in the view";
        const QRgb strokeColour = 0xFFF54326u;
        QImage picture;
        EXPECT_TRUE(kivo_testing::waitUntil([&] {
            picture = view.grab().toImage();
            return kivo_testing::samplesWithoutColour(picture, path, strokeColour).isEmpty();
        })) << "the peer's stroke is missing along its path";
        const QVector<QPoint> clear{inView({200, 500}), inView({1100, 500})};
        EXPECT_EQ(kivo_testing::samplesWithoutColour(picture, clear, strokeColour).size(),
                  kivo_testing::samplesAlong(clear).size())
            << "the stroke's colour where nothing was drawn";
    }

    MediaRelay relay;
    TApplicationContext meeting;
    TApplicationContext global;
    sorvel_test::TooltipsDouble tooltips;
    sorvel::inroom::mgr::TShareCoursewareUIMgr coursewarePage;
    std::unique_ptr<QWidget> page{coursewarePage.createView()};
    KIVOWHITEBOARDVIEW::KivoWhiteboardView& view =
        *page->findChild<KIVOWHITEBOARDVIEW::KivoWhiteboardView*>();
    std::unique_ptr<TMeetingMemberListService> members;
    std::unique_ptr<TShareMgr> shareMgr;
    std::unique_ptr<TShareCoursewareMgr> courseware;
    std::unique_ptr<PeerProcess> peer;
};

TEST_F(SharedWhiteboardTest, TheRoomsBroadcastShowsTheNewWhiteboardAndThePeersStrokeOnIt) {
    ASSERT_NO_FATAL_FAILURE(scriptRoom());
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    QSignalSpy loaded(coursewarePage.getWhiteboardViewModel(),
                      &TWhiteboardViewModel::loadFileFinished);
    QSignalSpy shown(courseware.get(), &TShareCoursewareMgr::currentShareModelChanged);
    QVector<quint64> made;
    QObject watcher;
    noteCreatedWhiteboards(&watcher, &made);

    // The host's whiteboard reaches the room service; the room service
    // tells every member of the new share.
    ASSERT_TRUE(courseware->shareWhiteboard());
    ASSERT_TRUE(
        kivo_testing::waitUntil([] { return !room().SentTo("/meeting_room/create_share").empty(); },
                                kivo_testing::kPhaseDeadlineMs));
    const room_test::ReceivedRequest sent = room().LastTo("/meeting_room/create_share");
    ASSERT_EQ(sent.Raw("type"), "1");
    broadcastNewWhiteboard(QString::fromStdString(sent.Text("title")),
                           QString::fromStdString(sent.Text("meta_data")), 4321, "Ann");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return shown.count() > 0; }, kivo_testing::kPhaseDeadlineMs));
    const TShareModelSharedPointer share = shares->currentShareModel();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->getID(), "1001-s1");
    EXPECT_EQ(courseware->currentShare(), share);
    EXPECT_TRUE(courseware->isWhiteboardSharing());
    EXPECT_EQ(shown.at(0).at(0).value<TShareModelSharedPointer>(), share);
    EXPECT_EQ(shown.at(0).at(2).toInt(), 5) << "the whiteboard's pages";
    EXPECT_EQ(told(), QStringList{KivoWordings::m_starting_share})
        << "one's own share is not announced";

    // The view shows the whiteboard the host made, loaded without error.
    const quint64 board = view.whiteboardId();
    ASSERT_NE(board, 0u);
    EXPECT_EQ(made, QVector<quint64>{board});
    EXPECT_EQ(share->getWhiteboardMetaData().whiteboardLibraryId, board);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.at(0).at(0).toULongLong(), board);
    EXPECT_EQ(loaded.at(0).at(1).toInt(), 0);

    // The peer finds that whiteboard at the relay and draws on it.
    ASSERT_NO_FATAL_FAILURE(joinPeer());
    const std::string listSeq = replyValue(peer->Command("wb_list"), "wb_list");
    ASSERT_EQ(peerEvent("event wb_list "),
              "event wb_list " + listSeq + " 0 " + std::to_string(board));
    expectThePeersStrokeInTheView(board);
}

// The other side: member 77 shares a whiteboard of its own making; this
// client shows it, tells its creator it opened it, and shows its strokes.
TEST_F(SharedWhiteboardTest, AnotherMembersWhiteboardShowsItsStrokesAndItsCreatorHearsOfTheOpen) {
    ASSERT_NO_FATAL_FAILURE(scriptRoom());
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    ASSERT_NO_FATAL_FAILURE(joinPeer());
    const std::string createSeq =
        replyValue(peer->Command("wb_create board 6400 720"), "wb_create");
    const std::string made = peerEvent("event wb_create " + createSeq + " 0 ");
    ASSERT_FALSE(made.empty());
    const quint64 board = std::stoull(made.substr(made.rfind(' ') + 1));
    QSignalSpy loaded(coursewarePage.getWhiteboardViewModel(),
                      &TWhiteboardViewModel::loadFileFinished);

    TWhiteboardMetaData meta;
    meta.whiteboardId = QString::number(board);
    // Whiteboards are made without a name: the share has no title.
    broadcastNewWhiteboard(QString(), meta.toJson(), 77, "Bo");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return loaded.count() > 0; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_EQ(loaded.at(0).at(1).toInt(), 0);
    EXPECT_EQ(view.whiteboardId(), board) << "the library's ID is the room's sync ID";
    ASSERT_TRUE(courseware->currentShare());
    EXPECT_EQ(courseware->currentShare()->getCreatorID(), "77");
    // No blank between the verb and 白板: both are Han.
    EXPECT_EQ(told(), QStringList{QString::fromUtf8("Bo 正在共享白板")});
    EXPECT_TRUE(room().SentTo("/meeting_room/create_share").empty());

    // The open reaches its creator through the room's engine.
    const std::string open = peerEvent("event command 1001 4321 ");
    EXPECT_NE(open.find("1001-s1"), std::string::npos) << open;

    expectThePeersStrokeInTheView(board);
}

}  // namespace
