// Chat end to end: the real gateway and data-centre libraries with their own
// "/im" module, the fake room service and the fake push service on loopback,
// and the engine stand-in. A sent text leaves as "/im/send_message" and its
// reply's message ID reaches the caller; another member's message, delivered
// by the engine to the gateway, reaches the chat logic once, and the user's
// own text shows once.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>
#include <cstdio>
#include <string>

#include "datacenter/kernel/modules/im/kivo_halla_meeting_im.h"
#include "entry/in_room_event.h"
#include "gateway/engine/gateway_calls.h"
#include "managers/in_room/logic/chat/t_chat_logic_mgr.h"
#include "services/chat/t_chat_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "support/program_world.h"
#include "support/qt_print.h"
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

}  // namespace
