// The local screen share over the real libraries: the room entered through
// the real gateway and data-centre libraries against the fake room service,
// the engine stand-ins meeting at the loopback relay, where the test speaks
// as the room service; the real member list, share, stream and capture
// services (the capture stand-in's generated screen), the real screen share
// manager with its state machine, and the picker the user clicks. The peer
// program plays what this client publishes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "common/widgets/message_dialog.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr.h"
#include "managers/in_room/logic/share/t_share_mgr.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "services/share/t_share_service.h"
#include "services/stream/t_stream_service.h"
#include "support/attended_room.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/program_world.h"
#include "support/relay_room.h"
#include "support/sharing_states.h"
#include "support/room_services_world.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltips_double.h"
#include "testing/captured_qt_messages.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"
#include "testing/qt_wait.h"

using kivo::testing::MediaRelay;
using kivo::testing::PeerProcess;
using sorvel::inroom::mgr::TShareMgr;
using sorvel::inroom::mgr::TShareScreenMgr;
using sorvel::services::TMeetingMemberListService;
using sorvel::services::TRoomEntranceService;
using sorvel::services::TScreenCaptureService;
using sorvel::services::TShareService;
using sorvel::services::TStreamService;
using sorvel::services::TZizizuvAzerStatusService;

namespace {

// Only the address matters: it is the owner tag under which the engine wrapper's registrations are
// counted. The value is never read here.
int g_wrapperOwner;

struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_screen_share_integration"); }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

room_test::RoomFake& room() {
    return *world().room;
}

// The entry's neighbours as the library gives them, keeping the room's
// state machine for the test.
class MachineNeighbours : public KivoLibraryNeighbours {
  public:
    // Installed for exactly as long as the object lives. It has to be in place before the managers
    // are made in enterRoom(), because the state machine is obtained through it.
    MachineNeighbours() { installed_neighbours::install(this); }
    ~MachineNeighbours() override { installed_neighbours::uninstall(this); }

    IKivoSharingScreenManager* createSharingScreenManager() override {
        // The library still makes the object, so the test runs the real state machine and merely
        // keeps a reference to it.
        IKivoSharingScreenManager* made = KivoLibraryNeighbours::createSharingScreenManager();
        machine = qobject_cast<KivoSharingScreenManager*>(made->asObject());
        return made;
    }
    // Does not own the machine and turns null when it is deleted, so a check of this pointer tells
    // whether a live machine exists.
    QPointer<KivoSharingScreenManager> machine;
};

// The picker while it is open.
KivoShareThumbnailNSWindow* openPicker() {
    // Any missing step (no registry, no controller, no window, or a hidden window) gives null, so
    // the function can be polled from the moment the picker is requested.
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    auto* controller = registry ? registry->query<KivoShareThumbnailController>(false) : nullptr;
    KivoShareThumbnailNSWindow* picker = controller ? controller->thumbnailWindow() : nullptr;
    return picker != nullptr && picker->isVisible() ? picker : nullptr;
}

class ScreenShareIntegrationTest : public ::testing::Test {
  protected:
    // Exactly one result, and a good one: the tests need libraries that finished their start-up
    // once.
    static void SetUpTestSuite() { ASSERT_EQ(world().initResults, QList<bool>({true})); }
    void SetUp() override {
        ASSERT_TRUE(english.loaded());
        ASSERT_TRUE(relay.running()) << relay.error();
        ASSERT_TRUE(world().resetForTest(&g_wrapperOwner));
        kivo_strata_fake_set_relay(relay.address().c_str());
        // The generated pattern has a known hue and size, which is what the peer's report is
        // compared with at the end.
        kivo_screencapture_fake_use_pattern(true);
        kivo_screencapture_fake_reset();
        entrance.setInitConfig(778);
        // Both contexts are members of the fixture, so TearDown has to remove them again before
        // the fixture is destroyed.
        TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting);
        TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global);
        global.addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        global.addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        mainWindow.resize(800, 600);
        mainWindow.show();
        dialogs.addWindow(&mainWindow, ITDialogUIMgr::kWindowPrimaryMain);
        KivoRoomControllerManager::installFactory();
        // Paired with uninitRoomService() in TearDown, which runs only after the room has been
        // left and the engine destroyed.
        KivoCoreService::instance()->initRoomService();
    }
    // Takes the room down in the reverse of enterRoom(): peer, managers, services, room entrance,
    // engine, contexts. Each layer uses those after it, so it has to go first.
    void TearDown() override {
        peer.reset();
        // The share manager hears of the leaving before the screen share manager it feeds. The
        // null check matters when an assertion ended the test before enterRoom() had made them.
        for (QObject* manager :
             {static_cast<QObject*>(shareMgr.get()), static_cast<QObject*>(owner.get())})
            if (manager)
                sorvel_test::InRoomFixture::postRoomEvent(manager, TInRoomEvent::kLeaveRoom);
        shareMgr.reset();
        owner.reset();
        // Lets events the managers queued run while the services they may call still exist.
        kivo_testing::drainEvents();
        for (QObject* service : {static_cast<QObject*>(streams.get()),
                                 static_cast<QObject*>(shares.get()),
                                 static_cast<QObject*>(status.get()),
                                 static_cast<QObject*>(capture.get())})
            if (service)
                sorvel_test::InRoomFixture::postRoomEvent(service, TInRoomEvent::kLeaveRoom);
        kivo_testing::drainEvents();
        // The ids are removed before the objects are deleted, so nobody can look up a service that
        // is already gone.
        for (const char* id :
             {"Sorvel.ITScreenCaptureService", "Sorvel.ITStreamService", "Sorvel.ITShareService",
              "Sorvel.ITRoomStatusService",
              "Sorvel.ITMemberListService", "Sorvel.ITMeetingMemberListService",
              "Sorvel.ITRoomEntranceService"})
            world().services->removeInterface(id);
        // The exact reverse of the order of creation, with the member list, made first, going
        // last.
        capture.reset();
        streams.reset();
        shares.reset();
        status.reset();
        members.reset();
        kivo_testing::drainEvents();
        // The entrance leaves only once no service is left that could still react to the room, and
        // the engine is destroyed after that.
        entrance.leave();
        sorvel_test::destroyCurrentEngine();
        kivo_strata_fake_register_as(nullptr);
        KivoCoreService::instance()->uninitRoomService();
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
        kivo_screencapture_fake_reset();
        kivo_strata_fake_set_relay("");
    }

    // Host 4321 (Ann) and member 77 (Bo) in room 1001, in share mode, with
    // no share yet; the room service names the new share "1001-s1".
    void scriptRoom() {
        // The replies have to be scripted before enterRoom(), since the login and the first reads
        // take place inside it.
        ASSERT_TRUE(room().Script("/meeting_room/login_room",
                                  {"{\"code\":0,\"data\":{\"room\":{\"room_mode\":1},\"user\":" +
                                   sorvel_test::meetingAttendee("4321", 1, "Ann") + "}}"}));
        ASSERT_TRUE(
            room().Script("/meeting_room/get_attendee_list",
                          {"{\"code\":0,\"data\":{\"attendee_list\":[" +
                           sorvel_test::meetingAttendee("4321", 1, "Ann") + "," + sorvel_test::meetingAttendee("77", 2, "Bo") + "]}}"}));
        // The list starts at seq 1. The broadcasts of the test go on from there with 2 for the
        // created share and 3 for the closed one.
        ASSERT_TRUE(room().Script("/meeting_room/get_share_list",
                                  {R"({"code":0,"data":{"seq":1,"share_list":[]}})"}));
        ASSERT_TRUE(room().Script("/meeting_room/get_current_share",
                                  {R"({"code":0,"data":{"seq":1,"id":""}})"}));
        // This id is the link between the reply and the broadcasts: broadcastScreenShare() names
        // the same "1001-s1", so the client can recognise its own share.
        ASSERT_TRUE(
            room().Script("/meeting_room/create_share", {R"({"code":0,"data":{"id":"1001-s1"}})"}));
        ASSERT_TRUE(room().Script("/meeting_room/close_share", {R"({"code":0,"data":{}})"}));
        // The status service asks for this after the enter event, and enterRoom() does not go on
        // until roomMode() is the share mode.
        ASSERT_TRUE(room().Script("/meeting_room/get_room_info",
                                  {R"({"code":0,"data":{"seq":1,"room_mode":2}})"}));
    }

    // The room's services as the room brings them up, then the room entered
    // as its host, the engine's room joined at the relay.
    void enterRoom() {
        // All services exist and are registered before the attend, so that none misses what the
        // room entrance brings. Their own enter events are posted by hand further down, once the
        // entrance has succeeded.
        members = std::make_unique<TMeetingMemberListService>();
        status = std::make_unique<TZizizuvAzerStatusService>();
        shares = std::make_unique<TShareService>();
        streams = std::make_unique<TStreamService>();
        capture = std::make_unique<TScreenCaptureService>();
        TApplicationContext* services = world().services;
        services->addInterface("Sorvel.ITRoomEntranceService", &entrance);
        services->addInterface("Sorvel.ITMemberListService", members.get());
        services->addInterface("Sorvel.ITMeetingMemberListService", members.get());
        services->addInterface("Sorvel.ITRoomStatusService", status.get());
        services->addInterface("Sorvel.ITShareService", shares.get());
        services->addInterface("Sorvel.ITStreamService", streams.get());
        services->addInterface("Sorvel.ITScreenCaptureService", capture.get());
        // The stream service takes the engine the attend makes.
        services->markModuleAddInterfacesFinished();

        // The spy is connected before the attend starts, so a quick answer cannot be missed.
        QSignalSpy entered(&entrance, &TRoomEntranceService::enterRoomResult);
        ASSERT_TRUE(room().Script("/room/v2/login", {sorvel_test::hostAttendReply("1001")}));
        entrance.attend(sorvel_test::hostEnterParam("1001", "sdk-token-screen"));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; },
                                            kivo_testing::kPhaseDeadlineMs));
        // The wait only shows that a result came; 0 as its first argument means that the room was
        // entered.
        ASSERT_EQ(entered.at(0).at(0).toInt(), 0);

        // Both spies exist before the enter events are posted, because these events start the
        // reads whose end they record.
        QSignalSpy listed(members.get(), &TMeetingMemberListService::initFinished);
        QSignalSpy read(shares.get(), &TShareService::initFinished);
        for (QObject* service :
             {static_cast<QObject*>(members.get()), static_cast<QObject*>(status.get()),
              static_cast<QObject*>(shares.get()), static_cast<QObject*>(streams.get()),
              static_cast<QObject*>(capture.get())})
            sorvel_test::InRoomFixture::postRoomEvent(service, TInRoomEvent::kEnterRoomResult);
        // Three independent answers are needed, in whatever order they come: the member list, the
        // share list and the room mode.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return listed.count() > 0 && read.count() > 0 &&
                       status->roomMode() == ITRoomStatusService::kRoomModeShare;
            },
            kivo_testing::kPhaseDeadlineMs))
            << "only a room in share mode publishes screens";
        // Ann must be found in the list as the current member and be allowed to share, or the
        // later clicks would lead to no request.
        ASSERT_TRUE(members->currentMember());
        ASSERT_TRUE(members->currentMember()->shareEnabled());
        // initFinished also arrives when the read fails; its first argument tells the two apart.
        ASSERT_TRUE(read.at(0).at(0).toBool());

        // The share manager hands the room's current screen share to the
        // screen share manager, which publishes one's own.
        owner = std::make_unique<TShareScreenMgr>();
        shareMgr = std::make_unique<TShareMgr>();
        // Both managers are in the context before either gets the enter event, so each can find
        // the other while handling it.
        meeting.addInterface("Sorvel.ITShareScreenMgr", owner.get());
        meeting.addInterface("Sorvel.ITShareMgr", shareMgr.get());
        // The screen share manager enters first and is ready when the share manager, told second,
        // passes it the room's current share. TearDown posts the leave events the other way round.
        for (QObject* manager :
             {static_cast<QObject*>(owner.get()), static_cast<QObject*>(shareMgr.get())})
            sorvel_test::InRoomFixture::postRoomEvent(manager, TInRoomEvent::kEnterRoomResult);
        // Set only if the managers asked the neighbours for a state machine; everything after this
        // line depends on it.
        ASSERT_TRUE(neighbours.machine);
        // The count-down ends when the test says so, once the room lists the share.
        neighbours.machine->desktopViewManager()->setCountDownTickInterval(3600 * 1000);
        // Lets the events of entering run out first, so that states records just what the test
        // causes.
        ASSERT_TRUE(kivo_testing::drainQueued());
        sorvel_test::noteSharingStates(neighbours.machine.data(), &states);
    }

    // Looks at the latest state only. A state that was entered and left between two polls remains
    // in the list but does not satisfy the wait.
    bool reaches(const char* state) {
        return kivo_testing::waitUntil(
            [&] { return !states.isEmpty() && states.last() == state; },
            kivo_testing::kPhaseDeadlineMs);
    }

    // A room broadcast of the room service to every member of room 1001.
    void broadcastToRoom(int number, const QJsonObject& data) {
        sorvel_test::broadcastToRoom(relay, "1001", number, data);
    }
    // The room's change of its share list: Ann's screen share "1001-s1"
    // created (reason 1, made current) or closed (reason 2).
    void broadcastScreenShare(int reason, int seq, const QString& title, const QString& metaData) {
        // Type 4 is the same value the client sends in create_share, so the broadcast describes
        // the kind of share that was asked for.
        const QJsonObject share{{"id", "1001-s1"},    {"title", title},
                                {"type", 4},          {"meta_data", metaData},
                                {"creator_id", 4321}, {"creator_name", "Ann"}};
        // For example, reason 1 with seq 2 gives delta 1 and a cur_share, while reason 2 with seq
        // 3 gives delta -1 and no cur_share. The share itself stands in change_list in both cases.
        QJsonObject data{{"seq", seq},
                         {"delta", reason == 1 ? 1 : -1},
                         {"reason", reason},
                         {"operator_uid", 4321},
                         {"operator_name", "Ann"},
                         {"change_list", QJsonArray{share}}};
        if (reason == 1)
            data.insert("cur_share", QJsonObject{{"seq", seq}, {"id", "1001-s1"}});
        broadcastToRoom(3001, data);
    }

    // The peer program as member 77 in room 1001 at the relay.
    void joinPeer() {
        // A failed assertion inside the helper returns from the helper alone. The macro turns it
        // into a return from this method, and the test wraps this method in the same way.
        ASSERT_NO_FATAL_FAILURE(sorvel_test::joinPeer(relay, &peer));
    }
    // The peer's next line with the prefix while this client's event loop runs.
    std::string peerEvent(const std::string& prefix) { return sorvel_test::peerEvent(*peer, prefix); }
    // The peer's report of a stream it plays, key to value.
    std::map<std::string, double> peerReport(const std::string& streamId) {
        std::map<std::string, double> values;
        // Splits the answer at white space and keeps the words with an equals sign: "frames=12
        // rising=1" becomes {frames: 12, rising: 1}. Other words are skipped, and a value that is
        // not a number becomes 0.
        std::istringstream words(peer->Command("report " + streamId));
        for (std::string word; words >> word;) {
            const size_t equals = word.find('=');
            if (equals != std::string::npos)
                values[word.substr(0, equals)] = std::atof(word.c_str() + equals + 1);
        }
        return values;
    }
    QStringList told() const {
        QStringList texts;
        for (const ITTooltipUIMgr::TooltipParam& tip : tooltips.shown)
            texts << tip.text;
        return texts;
    }

    sorvel_test::EnglishWordings english;
    kivo_testing::CapturedQtMessages messages;
    // Declared before the peer, so the relay is destroyed after the program that is connected to
    // it.
    MediaRelay relay;
    // Declared before the managers that obtain the state machine through it, so it outlives them
    // even when they are still set at destruction.
    MachineNeighbours neighbours;
    TApplicationContext meeting;
    TApplicationContext global;
    sorvel_test::TooltipsDouble tooltips;
    sorvel::global::mgr::TDialogUIMgr dialogs;
    QWidget mainWindow;
    TRoomEntranceService entrance;
    std::unique_ptr<TMeetingMemberListService> members;
    std::unique_ptr<TZizizuvAzerStatusService> status;
    std::unique_ptr<TShareService> shares;
    std::unique_ptr<TStreamService> streams;
    std::unique_ptr<TScreenCaptureService> capture;
    std::unique_ptr<TShareScreenMgr> owner;
    std::unique_ptr<TShareMgr> shareMgr;
    std::unique_ptr<PeerProcess> peer;
    // The states of the machine in the order they were entered, filled from the end of enterRoom()
    // on.
    QStringList states;
};

TEST_F(ScreenShareIntegrationTest, AScreenChosenInThePickerReachesTheRoomAndThePeerPlaysIt) {
    // Without the macro a failure in a helper would not stop the test, and the machine pointer
    // read below could be null.
    ASSERT_NO_FATAL_FAILURE(scriptRoom());
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    ASSERT_NO_FATAL_FAILURE(joinPeer());
    KivoSharingScreenManager* machine = neighbours.machine.data();

    // The user opens the picker, clicks the screen's tile, then Share.
    machine->onTryStartScreenSharing();
    KivoShareThumbnailNSWindow* picker = nullptr;
    // The window can be open before its tiles are there, so the wait needs both. The picker is
    // looked up anew in each poll.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            picker = openPicker();
            return picker != nullptr && !picker->items().isEmpty();
        },
        kivo_testing::kPhaseDeadlineMs));
    // Share acts on the selected tile, so the tile has to be clicked first. That the first tile is
    // the generated screen is checked below through the capture target.
    picker->items().first()->itemBtn()->click();
    picker->shareButton()->click();
    ASSERT_TRUE(
        kivo_testing::waitUntil([] { return !room().SentTo("/meeting_room/create_share").empty(); },
                                kivo_testing::kPhaseDeadlineMs));
    // Kept for the whole test: the broadcasts return this request's title and meta_data, as the
    // room service would pass them on.
    const room_test::ReceivedRequest sent = room().LastTo("/meeting_room/create_share");
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.Raw("type"), "4");
    EXPECT_EQ(QString::fromStdString(sent.Text("title")),
              KivoWordings::m_someone_sharing_screen.arg("Ann"));
    // meta_data is JSON text inside a JSON field, so it needs a second parse to get at the stream
    // id.
    const QJsonObject meta =
        QJsonDocument::fromJson(QByteArray::fromStdString(sent.Text("meta_data"))).object();
    const std::string streamId = meta.value("streamId").toString().toStdString();
    // The id announced to the room must be the one the stream service publishes under. Members
    // would otherwise try to play a stream that does not exist.
    ASSERT_EQ(QString::fromStdString(streamId),
              streams->getAuxStreamID("4321", ITStreamService::kAuxStreamAux));
    EXPECT_EQ(kivo_screencapture_fake_target(), KivoWindowHandle(1)) << "the generated screen";
    // The machine now waits for two things: the room's answer and the end of the count-down.
    EXPECT_TRUE(reaches("ReadyShare"));
    // The count-down may end only once the room has answered.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return messages.count("reply of request 602") > 0; }, kivo_testing::kPhaseDeadlineMs));
    // The log line shows that the reply arrived; draining the queue lets it travel on to the
    // machine before the test continues.
    ASSERT_TRUE(kivo_testing::drainQueued());

    // The room lists it; the count-down ends; the screen goes out as the
    // auxiliary stream.
    broadcastScreenShare(1, 2, QString::fromStdString(sent.Text("title")),
                         QString::fromStdString(sent.Text("meta_data")));
    // The broadcast takes its way through the relay and the libraries, so the share has to be in
    // the service's list before the count-down is ended.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares->queryShareModel("1001-s1"); },
                                        kivo_testing::kPhaseDeadlineMs));
    // Emitted by the test in place of the ticks that were slowed down to an hour. From here the
    // machine may start publishing.
    emit machine->desktopViewManager()->countDownFinish();
    ASSERT_TRUE(reaches("Sharing"));
    // The peer learns of the stream from the relay, so this proves that publishing left the client
    // and did not merely change its state.
    ASSERT_NE(peerEvent("event stream 1001 add " + streamId + " 4321"), "");
    ASSERT_EQ(peer->Command("play " + streamId), "ok play 0");

    // The peer's frames are the generated screen's: its pattern and size.
    std::map<std::string, double> report;
    // Ten frames show a running stream rather than a single picture. A key the peer has not
    // reported yet reads as 0, which keeps the wait going, and the last report is the one checked
    // below.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            report = peerReport(streamId);
            return report["frames"] >= 10;
        },
        kivo_testing::kPhaseDeadlineMs))
        << "captured " << kivo_screencapture_fake_frames_delivered() << ", handed to the engine "
        << sorvel_test::engineCalls("kivo_strata_send_custom_video_capture_raw_data");
    EXPECT_EQ(report["rising"], 1);
    // The hue identifies the source. On a failure the message adds the hue of the engine's own
    // pattern, which tells whether the engine sent that instead of the captured frames.
    EXPECT_NEAR(report["hue"], kivo_screencapture_fake_name_hue(KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME),
                1)
        << "the engine's own pattern of the stream has hue "
        << kivo_strata_fake_stream_hue(streamId.c_str());
    // The engine stand-in carries custom frames as they come.
    EXPECT_EQ(report["width"], KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH);
    // Width and height equal to the source's show that the frames were neither scaled nor cropped
    // on their way.
    EXPECT_EQ(report["height"], KIVO_SCREENCAPTURE_FAKE_SCREEN_HEIGHT);

    // The user stops; the close reaches the room, whose broadcast ends it.
    states.clear();
    // Tips shown while the share was starting are dropped, so the comparison below sees those of
    // the ending alone.
    tooltips.shown.clear();
    machine->endUpScreenSharing();
    ASSERT_TRUE(
        kivo_testing::waitUntil([] { return !room().SentTo("/meeting_room/close_share").empty(); },
                                kivo_testing::kPhaseDeadlineMs));
    // The broadcast has not been sent yet, so the machine has to be waiting: stopping locally does
    // not by itself lead to NotShared.
    EXPECT_EQ(states, QStringList({"PendingStopShare"}));
    // The next seq after the creation's 2, with the same share data, as the room's confirmation of
    // the close.
    broadcastScreenShare(2, 3, QString::fromStdString(sent.Text("title")),
                         QString::fromStdString(sent.Text("meta_data")));
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(told(), QStringList({KivoWordings::m_share_screen_ended_tips}));
    // One stop for the whole share: the user's stop and the room's broadcast must not each end the
    // capture.
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_stop_capture"), 1);
    EXPECT_EQ(room().SentTo("/meeting_room/create_share").size(), 1u);
    // The stream has to disappear for the peer as well, not only from this client's states.
    ASSERT_NE(peerEvent("event stream 1001 remove " + streamId + " 4321"), "");
}

}  // namespace
