// Chat end to end: the real gateway and data-centre libraries with their own
// "/im" module, the fake room service and the fake push service on loopback,
// and the engine stand-in. A sent text leaves as "/im/send_message" and its
// reply's message ID reaches the caller; another member's message, delivered
// by the engine to the gateway, reaches the chat logic once, and the user's
// own text shows once. The same through the real chat pages: text typed in
// the send box page leaves as "/im/send_message", and another member's line
// shows once in the message list page.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <atomic>
#include <cstdio>
#include <string>

#include "datacenter/kernel/modules/im/kivo_halla_meeting_im.h"
#include "entry/in_room_event.h"
#include "gateway/engine/gateway_calls.h"
#include "manager/kivo_qcef_manager.h"
#include "managers/in_room/logic/chat/t_chat_logic_mgr.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "managers/in_room/ui/chat_frame/t_chat_bottom_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/t_chat_frame_ui_mgr.h"
#include "services/chat/t_chat_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "support/program_world.h"
#include "support/qt_print.h"
#include "support/recording_page_view.h"
#include "support/room_doubles.h"
#include "support/room_services_world.h"
#include "support/strata_engine_fixture.h"

using sorvel::inroom::mgr::TChatLogicMgr;
using sorvel::services::TChatService;
using sorvel::services::TRoomEntranceService;

namespace {

// The engine wrapper's registrations with the stand-in count apart from
// the gateway's engine room: the program links both.
int g_wrapperOwner;

struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_chat_integration"); }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

room_test::RoomFake& room() {
    return *world().room;
}

std::string attendReply() {
    return "{\"json\":{\"ret\":{\"code\":0,\"message\":\"succeed\",\"timestamp\":0},"
           "\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"the-sig\"},"
           "\"room\":{\"room_id\":\"1001\",\"room_type\":1,\"subject\":\"Weekly\","
           "\"room_token\":\"rt\",\"max_attendee_count\":9},"
           "\"user\":{\"uid\":4321,\"nick_name\":\"Ann\",\"role\":1},"
           "\"configs\":{\"im_type\":1}}}}";
}

// The send limit's clock: a second further on at each reading, so that no
// send of the test is refused as too frequent.
std::atomic<uint64_t> g_sendClockMs{1000000};
uint64_t farApartSends() {
    return g_sendClockMs.fetch_add(1000);
}

kivo_barrage_message_info engineMessage(const std::string& text, const char* id) {
    kivo_barrage_message_info info{};
    snprintf(info.message, sizeof(info.message), "%s", text.c_str());
    info.from_user = gateway_test::EngineUser(id, "someone");
    return info;
}

class ChatIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(world().initResults, QList<bool>({true})); }
    void SetUp() override {
        ASSERT_TRUE(room().Reset());
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        kivo_strata_fake_reset();
        kivo_strata_fake_register_as(&g_wrapperOwner);
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeMeeting);
        KivoGatewayManager::instance()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
        entrance.setInitConfig(778);
        KIVO::KivoHallaMeetingIM::SetClockForTesting(&farApartSends);
    }
    void TearDown() override {
        KIVO::KivoHallaMeetingIM::SetClockForTesting(nullptr);
        world().services->removeInterface("Sorvel.ITChatService");
        world().services->removeInterface("Sorvel.ITRoomEntranceService");
        entrance.leave();
        sorvel_test::destroyCurrentEngine();
        kivo_strata_fake_register_as(nullptr);
    }
    // Attends room 1001 as member 4321 and enters once the engine room is in;
    // the chat service and the chat logic hear the enter.
    void attendAndEnter() {
        ASSERT_TRUE(room().Script("/room/v2/login", {attendReply()}));
        const kivo_strata_fake_room_state connecting{1, 0, "", 0};
        kivo_strata_fake_script_room_states("1001", &connecting, 1);
        ITRoomEntranceService::EnterRoomParam param;
        param.roomId = "1001";  // the "/im" requests carry it as a number
        param.userId = 4321;
        param.userName = "Ann";
        param.role = 1;
        param.token = "sdk-token-chat";
        param.productId = 11;
        param.appId = 778;
        entrance.attend(param);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return attended.count() > 0; }));
        ASSERT_EQ(attended.at(0).at(0).toInt(), 0);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [] { return kivo_strata_fake_call_count("kivo_strata_login_room") == 1; }));
        kivo_strata_fake_fire_room_state_update("1001", static_cast<kivo_room_state>(2), 0, "");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; }));
        ASSERT_EQ(entered.at(0).at(0).toInt(), 0);
        world().services->addInterface("Sorvel.ITRoomEntranceService", &entrance);
        world().services->addInterface("Sorvel.ITChatService", &chat);
        for (QObject* target : {static_cast<QObject*>(&chat), static_cast<QObject*>(&logic)}) {
            TInRoomEvent event(TInRoomEvent::kEnterRoomResult);
            QCoreApplication::sendEvent(target, &event);
        }
    }

    TRoomEntranceService entrance;
    QSignalSpy attended{&entrance, &TRoomEntranceService::attendResult};
    QSignalSpy entered{&entrance, &TRoomEntranceService::enterRoomResult};
    TChatService chat;
    TChatLogicMgr logic;
};

TEST_F(ChatIntegrationTest, ATextLeavesAsSendMessageAndOthersMessagesArriveOnce) {
    attendAndEnter();
    ASSERT_TRUE(
        room().Script("/im/send_message", {"{\"code\":0,\"data\":{\"message_id\":4294967299}}"}));
    quint64 answeredId = 0;
    int answers = 0;
    chat.sendText(
        "hello all",
        [&](ChatServiceError error, const TMessageInfo& message) {
            EXPECT_EQ(error, kChatSuccess);
            answeredId = message.messageId;
            ++answers;
        },
        nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers > 0; }));
    EXPECT_EQ(answeredId, 4294967299ull);
    std::vector<room_test::ReceivedRequest> sent;
    for (room_test::ReceivedRequest& request : room().Received()) {
        if (request.path == "/im/send_message")
            sent.push_back(std::move(request));
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Text("message_content"), "hello all");
    EXPECT_EQ(sent[0].Raw("message_category"), "1");
    EXPECT_EQ(sent[0].Raw("message_type"), "1");

    // Through the chat logic: the own text once, another member's once (the
    // engine's copy of the own text is not passed on by the gateway).
    ASSERT_TRUE(room().Script("/im/send_message", {"{\"code\":0,\"data\":{\"message_id\":902}}"}));
    QSignalSpy inserted(&logic, &TChatLogicMgr::insertMessageNotify);
    logic.sendText("mine");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return inserted.count() == 1; }));
    const kivo_barrage_message_info messages[] = {
        engineMessage("{\"message_category\":1,\"message_type\":1,\"uid\":4321,"
                      "\"message_id\":902,\"message_content\":\"mine\"}",
                      "4321"),
        engineMessage("{\"message_category\":1,\"message_type\":1,\"uid\":7,"
                      "\"message_id\":903,\"message_content\":\"hi Ann\",\"nick_name\":\"Bo\"}",
                      "7"),
    };
    kivo_strata_fake_fire_im_recv_barrage_message("1001", messages, 2);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return inserted.count() >= 2; }));
    kivo_testing::drainEvents();
    QStringList texts;
    for (const TChatMessageModel& line : logic.getMessageModels())
        texts << line.context;
    EXPECT_EQ(texts, (QStringList{"mine", "hi Ann"}));
    EXPECT_EQ(logic.getMessageModels().last().messageId, 903u);
}

// The chat panels of a room over the real chat logic: an in-meeting
// context of their own with the logic, a chat right and the two docked
// panels, their views recording.
struct ChatPanels {
    explicit ChatPanels(TChatLogicMgr* logic) {
        KivoQCefManager::instance()->initCef(KivoQCefManager::InitSettings());
        sorvel::inroom::mgr::TPluginPageHost::setViewFactory(
            [] { return new sorvel_test::RecordingPageView; });
        TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting);
        authority.granted = {ITAuthorityMgr::kAuthorityChat};
        meeting.addInterface("Sorvel.ITAuthorityMgr", &authority);
        meeting.addInterface("Sorvel.ITChatLogicMgr", logic);
        meeting.addInterface("Sorvel.ITChatBottomUIMgr", &sendBox);
        meeting.addInterface("Sorvel.ITChatFrameUIMgr", &messageList);
        for (QObject* panel : {static_cast<QObject*>(&sendBox), static_cast<QObject*>(&messageList)}) {
            TInRoomEvent event(TInRoomEvent::kEnterRoomResult);
            QCoreApplication::sendEvent(panel, &event);
        }
    }
    ~ChatPanels() {
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        sorvel::inroom::mgr::TPluginPageHost::setViewFactory(nullptr);
    }
    sorvel_test::RecordingPageView* view(QWidget* widget) {
        auto* page = static_cast<sorvel_test::RecordingPageView*>(widget);
        page->show();
        return page;
    }
    // The texts of the lines the message list page shows.
    QStringList shownLines(sorvel_test::RecordingPageView* list) {
        const QString answer = list->ask(
            "Array.from(document.querySelectorAll('.message .context'))"
            ".map(function (e) { return e.textContent; })");
        QStringList texts;
        for (const QJsonValue& text : QJsonDocument::fromJson(answer.toUtf8()).array())
            texts << text.toString();
        return texts;
    }

    TApplicationContext meeting;
    sorvel_test::FakeAuthorityMgr authority;
    sorvel::inroom::mgr::TChatBottomUIMgr sendBox;
    sorvel::inroom::mgr::TChatFrameUIMgr messageList;
};

TEST_F(ChatIntegrationTest, TheSendBoxPagesTextLeavesAndAnotherMembersLineShowsOnceInTheList) {
    attendAndEnter();
    ChatPanels panels(&logic);
    sorvel_test::RecordingPageView* box = panels.view(panels.sendBox.getView());
    sorvel_test::RecordingPageView* list = panels.view(panels.messageList.getView());
    ASSERT_TRUE(box->waitReady());

    ASSERT_TRUE(room().Script("/im/send_message", {"{\"code\":0,\"data\":{\"message_id\":911}}"}));
    ASSERT_TRUE(box->exec("var box = document.getElementById('input');"
                          "box.value = 'typed in the page';"
                          "document.getElementById('send').click();"));
    std::vector<room_test::ReceivedRequest> sent;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        for (room_test::ReceivedRequest& request : room().Received()) {
            if (request.path == "/im/send_message")
                sent.push_back(std::move(request));
        }
        return !sent.empty();
    }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Text("message_content"), "typed in the page");
    // The list's page comes with its first line.
    ASSERT_TRUE(list->waitReady());

    // Delivered twice by the engine: one line.
    const kivo_barrage_message_info message =
        engineMessage("{\"message_category\":1,\"message_type\":1,\"uid\":7,"
                      "\"message_id\":904,\"message_content\":\"hi from Bo\",\"nick_name\":\"Bo\"}",
                      "7");
    kivo_strata_fake_fire_im_recv_barrage_message("1001", &message, 1);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return panels.shownLines(list).contains("hi from Bo"); }));
    kivo_strata_fake_fire_im_recv_barrage_message("1001", &message, 1);
    // A later line marks the end: the engine delivers in order.
    const kivo_barrage_message_info marker =
        engineMessage("{\"message_category\":1,\"message_type\":1,\"uid\":7,"
                      "\"message_id\":905,\"message_content\":\"marker\",\"nick_name\":\"Bo\"}",
                      "7");
    kivo_strata_fake_fire_im_recv_barrage_message("1001", &marker, 1);
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        const QStringList shown = panels.shownLines(list);
        return shown.contains("marker") && shown.contains("typed in the page");
    }));
    const QStringList lines = panels.shownLines(list);
    EXPECT_EQ(lines.count("hi from Bo"), 1) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.count("typed in the page"), 1) << lines.join(" | ").toStdString();
}

}  // namespace
