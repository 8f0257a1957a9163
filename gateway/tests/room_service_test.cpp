// The gateway against the data-centre library and the fake room service on
// loopback: forwarding, the data-centre notifications the gateway handles,
// and attend, quit and end.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/tests/room_fake_support.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/modules/sv_gateway_room_modules.h"
#include "gateway/tests/gateway_log_capture.h"
#include "gateway/tests/gateway_test_support.h"

namespace {

using gateway_test::Event;
using gateway_test::Recorder;
using KIVO::SVGatewayImpl;

using gateway_test::kLoginPath;
using gateway_test::LoginReply;

class GatewayRoomServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fake_ = new room_test::RoomFake();
        ASSERT_TRUE(fake_->running()) << fake_->error();
        ASSERT_TRUE(gateway_test::StartGateway(fake_->port(), "gw_room"));
    }
    static void TearDownTestSuite() {
        gateway_test::StopGateway();
        delete fake_;
        fake_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(fake_->Reset());
        // Every test starts outside any room.
        gateway_test::RunOnMain([] {
            SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
    }

    // The one answer of a gateway call.
    std::string Call(const std::string& api, const std::string& params, uint32_t* seq = nullptr) {
        const uint32_t s = kivo_gateway_execute(api.c_str(), params.c_str());
        if (seq)
            *seq = s;
        return recorder_.AnswerOf(s).text;
    }
    // A notification of the data-centre library, as its router emits it.
    static void DataCentreNotify(const std::string& name, const std::string& json) {
        KIVO::KivoHallaDCImpl::Instance().PostToMainTask([name, json] {
            KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteNotify(name.c_str(), json.c_str());
        });
    }
    // Waits until earlier data-centre notifications reached the gateway and ran there.
    static void Settle() {
        dc_startup::DrainMainTask();
        gateway_test::RunOnMain([] {});
    }
    static KIVO::SVGatewayMeetingModelPtr Model() {
        KIVO::SVGatewayMeetingModelPtr model;
        gateway_test::RunOnMain([&] { model = SVGatewayImpl::Get()->meeting().GetMeetingModel(); });
        return model;
    }
    static int Status() {
        int status = -1;
        gateway_test::RunOnMain(
            [&] { status = SVGatewayImpl::Get()->meeting().GetMeetingStatus(); });
        return status;
    }
    static size_t LoginsSent() { return fake_->SentTo(kLoginPath).size(); }
    std::string Attend(const std::string& room_type, const std::string& params) {
        EXPECT_TRUE(fake_->Script(kLoginPath, {LoginReply(room_type)}));
        return Call("/room/attend", params);
    }

    static room_test::RoomFake* fake_;
    Recorder recorder_;
};

room_test::RoomFake* GatewayRoomServiceTest::fake_ = nullptr;

TEST_F(GatewayRoomServiceTest, AttendAnswersWithoutCredentialsAndKeepsTheModel) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    log.Clear();
    const std::string answer = Attend("1", "{\"room_id\":\"caller-room\",\"reconnect\":1}");
    rapidjson::Document doc;
    doc.Parse(answer.c_str());
    ASSERT_TRUE(doc.IsObject()) << answer;
    EXPECT_EQ(doc["ret"]["code"].GetInt(), 0);
    const rapidjson::Value& app_info = doc["data"]["app_info"];
    for (const char* gone :
         {"app_signature", "app_id", "app_token", "token_duration", "token_begin_time"})
        EXPECT_FALSE(app_info.HasMember(gone)) << gone;
    EXPECT_EQ(app_info["x"].GetInt(), 1);
    const rapidjson::Value& room = doc["data"]["room"];
    EXPECT_FALSE(room.HasMember("room_token"));
    EXPECT_EQ(room["max_attendee_count"].GetInt(), 9);
    // The caller's room ID, last in the object.
    const auto last = room.MemberEnd() - 1;
    EXPECT_STREQ(last->name.GetString(), "room_id");
    EXPECT_STREQ(last->value.GetString(), "caller-room");
    EXPECT_EQ(doc["data"]["user"]["uid"].GetUint64(), 4321u);
    EXPECT_EQ(doc["data"]["configs"]["c"].GetInt(), 1);

    // The whole parameter text went on, the caller's extra keys included.
    EXPECT_EQ(fake_->LastTo(kLoginPath).Raw("reconnect"), "1");

    KIVO::SVGatewayMeetingModelPtr model = Model();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->roomId, "r-77");
    EXPECT_EQ(model->roomType, 1);
    EXPECT_EQ(model->maxAttendeeCount, 9);
    EXPECT_EQ(model->appId, 778u);
    EXPECT_EQ(model->appSignature, "the-sig");
    EXPECT_FALSE(model->roomToken.empty());
    EXPECT_NE(model->dataText.find("\"app_token\":\"apptok-1\""), std::string::npos);
    EXPECT_NE(model->dataText.find("\"room_id\":\"r-77\""), std::string::npos);
    // The engine runs with the attend's credentials.
    EXPECT_EQ(gateway_test::EngineCalls("kivo_strata_engine_init"), 1);
    unsigned app_id = 0;
    char signature[64] = {};
    bool is_test = true;
    int scenario = 0;
    ASSERT_TRUE(
        kivo_strata_fake_credentials(&app_id, signature, sizeof(signature), &is_test, &scenario));
    EXPECT_EQ(app_id, 778u);
    EXPECT_STREQ(signature, "the-sig");
    EXPECT_FALSE(is_test);
    EXPECT_EQ(scenario, 1);
    // The data-centre library's room token carries the same credentials.
    KIVO::SVGatewayMeetingModel from_token;
    from_token.roomToken = model->roomToken;
    std::string decrypted;
    gateway_test::RunOnMain([&] { decrypted = from_token.GetAppSignature(); });
    EXPECT_EQ(decrypted, "the-sig");
    EXPECT_EQ(from_token.appId, 778u);
    EXPECT_EQ(Status(), KIVO::kMeetingAttending);

    std::string nick;
    int role = 0;
    KIVO::SVGatewayMeetingModelPtr module_model;
    gateway_test::RunOnMain([&] {
        nick = SVGatewayImpl::Get()->setting().nickName;
        role = SVGatewayImpl::Get()->setting().role;
        module_model = SVGatewayImpl::Get()->meetingRoom().meetingModel();
    });
    EXPECT_EQ(SVGatewayImpl::Get()->setting().GetUserId(), 4321u);
    EXPECT_EQ(nick, "Ann");
    EXPECT_EQ(role, 3);
    EXPECT_EQ(module_model, model);

    // No credential reaches the gateway log in the clear.
    for (const std::string& secret :
         {std::string("the-sig"), std::string("apptok-1"), model->roomToken.substr(2, 24)})
        EXPECT_EQ(log.Count(secret), 0) << secret;
    EXPECT_GT(log.Count("[GatewayImpl][callback] ExecuteCallback"), 0);
}

TEST_F(GatewayRoomServiceTest, SecondAttendIsRefusedWhileTheEngineRoomIsUp) {
    Attend("1", "{\"room_id\":\"a\"}");
    const size_t sent = LoginsSent();
    EXPECT_EQ(Call("/room/attend", "{}"),
              "{\"ret\":{\"code\":-1102,\"message\":\"attending meeting\"}}");
    gateway_test::RunOnMain(
        [] { SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingAttended); });
    EXPECT_EQ(Call("/room/attend", "{}"),
              "{\"ret\":{\"code\":-1101,\"message\":\"has attended meeting\"}}");
    EXPECT_EQ(LoginsSent(), sent);
    EXPECT_EQ(Status(), KIVO::kMeetingAttended);

    // After end the status is 0: an attend goes on although the engine is up.
    EXPECT_EQ(Call("/room/end", "{}"), "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    EXPECT_TRUE(Model());
    EXPECT_EQ(Status(), KIVO::kMeetingNotJoined);
    EXPECT_NE(Attend("1", "{}").find("\"code\":0"), std::string::npos);
    EXPECT_EQ(LoginsSent(), sent + 1);
}

TEST_F(GatewayRoomServiceTest, RoomTypesChooseTheirModuleAndOthersAreRefusedOnce) {
    struct Case {
        const char* type;
        KIVO::SVGatewayRoomModule& (*module)();
    };
    const Case cases[] = {
        {"2", []() -> KIVO::SVGatewayRoomModule& { return SVGatewayImpl::Get()->liveRoom(); }},
        {"3", []() -> KIVO::SVGatewayRoomModule& { return SVGatewayImpl::Get()->edu1v1Room(); }},
        {"4", []() -> KIVO::SVGatewayRoomModule& { return SVGatewayImpl::Get()->meetingRoom(); }},
        {"5", []() -> KIVO::SVGatewayRoomModule& { return SVGatewayImpl::Get()->largeRoom(); }},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_NE(Attend(c.type, "{}").find("\"code\":0"), std::string::npos) << c.type;
        KIVO::SVGatewayMeetingModelPtr held;
        gateway_test::RunOnMain([&] { held = c.module().meetingModel(); });
        EXPECT_EQ(held, Model()) << c.type;
    }

    SetUp();
    uint32_t seq = 0;
    ASSERT_TRUE(fake_->Script(kLoginPath, {LoginReply("6")}));
    EXPECT_EQ(Call("/room/attend", "{}", &seq),
              "{\"ret\":{\"code\":-1105,\"message\":\"not suport meeting type\"}}");
    gateway_test::RunOnMain([] {});
    EXPECT_EQ(recorder_.Of(Event::kExecute, seq).size(), 1u);
    EXPECT_EQ(gateway_test::EngineCalls("kivo_strata_engine_init"), 0);
    ASSERT_TRUE(Model());
    EXPECT_EQ(Model()->roomType, 6);
}

TEST_F(GatewayRoomServiceTest, FailedAttendIsPassedOnAndResetsTheStatus) {
    Attend("1", "{}");
    KIVO::SVGatewayMeetingModelPtr before = Model();
    gateway_test::RunOnMain(
        [] { SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined); });
    ASSERT_TRUE(fake_->Script(kLoginPath, {"{\"code\":5,\"message\":\"no\"}"}));
    const std::string answer = Call("/room/attend", "{}");
    EXPECT_NE(answer.find("\"code\":5"), std::string::npos) << answer;
    EXPECT_EQ(Status(), KIVO::kMeetingNotJoined);
    EXPECT_EQ(Model(), before);
}

TEST_F(GatewayRoomServiceTest, QuitLogsOutAndReleasesTheModel) {
    Attend("1", "{\"room_id\":\"r\"}");
    uint32_t seq = 0;
    EXPECT_EQ(Call("/room/quit", "{}", &seq), "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    EXPECT_EQ(gateway_test::EngineArgs("kivo_strata_logout_room"), "[\"r-77\"]");
    EXPECT_FALSE(Model());
    EXPECT_EQ(Status(), KIVO::kMeetingNotJoined);
    EXPECT_EQ(fake_->SentTo("/room/v2/quit").size(), 1u);

    // Without a model nothing is sent.
    EXPECT_EQ(Call("/room/quit", "{}"),
              "{\"ret\":{\"code\":-1103,\"message\":\"not joined meeting\"}}");
    EXPECT_EQ(fake_->SentTo("/room/v2/quit").size(), 1u);
}

// A leave's own second quit (after the engine room logged out) that comes
// once the caller's quit was answered finds the room left: no error line;
// a caller's quit with nothing joined is still one.
TEST_F(GatewayRoomServiceTest, TheLeavesOwnQuitAfterTheAnsweredOneIsNoError) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    Attend("1", "{\"room_id\":\"r\"}");
    EXPECT_EQ(Call("/room/quit", "{}"), "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    ASSERT_FALSE(Model());
    log.Clear();

    gateway_test::RunOnMain([] { KIVO::GATEWAY::RunInternally("/room/quit", std::string()); });
    const uint32_t marker = kivo_gateway_execute("/nosuch/marker", "");
    recorder_.AnswerOf(marker);
    EXPECT_EQ(log.CountAt(4, "not joined meeting"), 0);
    EXPECT_EQ(log.CountAt(2, "Quit, the room has been left already"), 1);
    EXPECT_EQ(fake_->SentTo("/room/v2/quit").size(), 1u);
    EXPECT_EQ(Status(), KIVO::kMeetingNotJoined);

    EXPECT_EQ(Call("/room/quit", "{}"),
              "{\"ret\":{\"code\":-1103,\"message\":\"not joined meeting\"}}");
    // The line may be written just after the answer went out.
    const char* const notJoined =
        "Quit, {\"ret\":{\"code\":-1103,\"message\":\"not joined meeting\"}}";
    EXPECT_TRUE(gateway_test::WaitFor([&] { return log.CountAt(4, notJoined) >= 1; }));
    recorder_.AnswerOf(kivo_gateway_execute("/nosuch/marker", ""));
    EXPECT_EQ(log.CountAt(4, notJoined), 1);
    EXPECT_EQ(fake_->SentTo("/room/v2/quit").size(), 1u);
}

// The room service answers the quit late, and the user attends again
// meanwhile: the attend follows the quit's answer, and keeps its own model.
TEST_F(GatewayRoomServiceTest, AnAttendAfterAQuitAnsweredLateKeepsItsModel) {
    Attend("1", "{\"room_id\":\"r\"}");
    ASSERT_TRUE(fake_->Script("/room/v2/quit", {"{\"code\":0,\"hold\":true}"}));
    const uint32_t quit = kivo_gateway_execute("/room/quit", "{}");
    ASSERT_NE(quit, 0u);
    ASSERT_TRUE(gateway_test::WaitFor([] { return !fake_->SentTo("/room/v2/quit").empty(); }));
    const size_t logins = LoginsSent();
    ASSERT_TRUE(fake_->Script(kLoginPath, {LoginReply("1")}));
    const uint32_t attend = kivo_gateway_execute("/room/attend", "{\"room_id\":\"r\"}");

    ASSERT_TRUE(fake_->Release());
    EXPECT_EQ(recorder_.AnswerOf(quit).text, "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    EXPECT_NE(recorder_.AnswerOf(attend).text.find("\"code\":0"), std::string::npos);
    EXPECT_EQ(LoginsSent(), logins + 1);
    ASSERT_TRUE(Model());
    // The engine room of that attend logs in.
    EXPECT_EQ(Call("/strata_room/login_room", "{}").find("-1103"), std::string::npos);
}

TEST_F(GatewayRoomServiceTest, MeetingEndBecomesAKickoutWithTheMappedReason) {
    const std::pair<const char*, int> cases[] = {{",\"reason\":3", 205}, {",\"reason\":2", 203},
                                                 {",\"reason\":0", 201}, {",\"reason\":1", 201},
                                                 {",\"reason\":4", 201}, {"", 201}};
    int n = 0;
    for (const auto& c : cases) {
        Attend("1", "{}");
        DataCentreNotify(
            "/room/notify_meeting_end",
            std::string("{\"data\":{\"meeting_id\":\"m\",\"room_id\":42") + c.first + "}}");
        ASSERT_TRUE(recorder_.WaitForNamed(Event::kNotify, "/strata_room/notify_kickout", ++n));
        EXPECT_EQ(recorder_.Named(Event::kNotify, "/strata_room/notify_kickout").back().text,
                  "{\"data\":{\"room_id\":42,\"reason\":" + std::to_string(c.second) + "}}");
        // The engine is left and the room quit, without an answer to the caller.
        Settle();
        EXPECT_FALSE(SVGatewayImpl::Get()->roomImpl().IsInitialized());
        EXPECT_TRUE(Model());  // the gateway's own quit keeps the model
    }
    EXPECT_TRUE(recorder_.Named(Event::kNotify, "/room/notify_meeting_end").empty());
    EXPECT_TRUE(recorder_.Named(Event::kExecute, "/room/quit").empty());
    EXPECT_GE(fake_->SentTo("/room/v2/quit").size(), 1u);
}

// A second end of the same meeting quits nothing more: the room's quit went
// once, and the gateway notes that it had.
TEST_F(GatewayRoomServiceTest, ASecondMeetingEndSendsNoSecondQuit) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    Attend("1", "{}");
    const size_t quits = fake_->SentTo("/room/v2/quit").size();
    log.Clear();
    const int kickouts = int(recorder_.Named(Event::kNotify, "/strata_room/notify_kickout").size());
    for (int n = 1; n <= 2; ++n) {
        DataCentreNotify("/room/notify_meeting_end",
                         "{\"data\":{\"meeting_id\":\"m\",\"room_id\":42,\"reason\":3}}");
        ASSERT_TRUE(recorder_.WaitForNamed(Event::kNotify, "/strata_room/notify_kickout",
                                           kickouts + n));
        Settle();
    }
    ASSERT_TRUE(gateway_test::WaitFor(
        [&] { return fake_->SentTo("/room/v2/quit").size() >= quits + 1; }));
    EXPECT_EQ(log.CountAt(2, "[GatewayMeeting]Quit, the room's quit has been sent already"), 1);
    EXPECT_EQ(fake_->SentTo("/room/v2/quit").size(), quits + 1);
}

TEST_F(GatewayRoomServiceTest, AppErrorQuitsAndIsPassedOnOnlyWithData) {
    Attend("1", "{}");
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 1);
    const std::string error = "{\"data\":{\"code\":19,\"message\":\"\"}}";
    DataCentreNotify("/base/notify_error", "{\"nodata\":1}");
    DataCentreNotify("/base/notify_error", error);
    ASSERT_TRUE(recorder_.WaitForNamed(Event::kNotify, "/base/notify_error"));
    Settle();
    const std::vector<Event> passed = recorder_.Named(Event::kNotify, "/base/notify_error");
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].text, error);
    EXPECT_FALSE(SVGatewayImpl::Get()->roomImpl().IsInitialized());
    // Left: the engine's callbacks are cleared.
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 0);
    EXPECT_EQ(Status(), KIVO::kMeetingNotJoined);
}

TEST_F(GatewayRoomServiceTest, UserNotificationsAreHandledByTheGateway) {
    DataCentreNotify("/live_room/notify_current_user_info",
                     "{\"data\":{\"uid\":99,\"nick_name\":\"Bo\",\"role\":1}}");
    DataCentreNotify("/meeting_room/notify_user_offline", "{\"data\":{\"room_id\":5}}");
    Settle();
    EXPECT_EQ(SVGatewayImpl::Get()->setting().GetUserId(), 99u);
    EXPECT_EQ(SVGatewayImpl::Get()->setting().GetUserIdText(), "99");
    std::string nick;
    gateway_test::RunOnMain([&] { nick = SVGatewayImpl::Get()->setting().nickName; });
    EXPECT_EQ(nick, "Bo");
    // Offline ignored while the engine room is down.
    EXPECT_TRUE(recorder_.Named(Event::kNotify, "/strata_room/notify_disconnect").empty());

    // Another room's offline is only logged; one without a room ID means the
    // current room, which is then left; later ones find the engine room down.
    Attend("1", "{}");
    DataCentreNotify("/meeting_room/notify_user_offline", "{\"data\":{\"room_id\":5}}");
    DataCentreNotify("/large_room/notify_user_offline", "{\"data\":{}}");
    DataCentreNotify("/edu_1v1_room/notify_user_offline", "{\"data\":{\"room_id\":7}}");
    DataCentreNotify("/live_room/notify_user_offline", "{\"data\":{\"room_id\":8}}");
    DataCentreNotify("/share/notify_share_list", "{\"data\":[]}");
    ASSERT_TRUE(recorder_.WaitForNamed(Event::kNotify, "/share/notify_share_list"));
    std::vector<std::string> names;
    for (const Event& e : recorder_.All()) {
        if (e.kind == Event::kNotify)
            names.push_back(e.api + " " + e.text);
    }
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "/strata_room/notify_disconnect {\"data\":{\"room_id\":\"r-77\",\"error_code\":-1}}",
            "/live_room/notify_user_offline {\"data\":{\"room_id\":8}}",
            "/share/notify_share_list {\"data\":[]}"}));
    EXPECT_FALSE(SVGatewayImpl::Get()->roomImpl().IsInitialized());
}

TEST_F(GatewayRoomServiceTest, ForwardedResultsPassUnchangedAndStrayNumbersAreDropped) {
    uint32_t seq = 0;
    ASSERT_TRUE(fake_->Script("*", {"{\"code\":0,\"data\":{\"z\":[1,2],\"s\":\"t\"}}"}));
    const std::string answer = Call("/plugin/get_data", "{\"content\":\"hi\"}", &seq);
    EXPECT_EQ(answer,
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"z\":[1,2],"
              "\"s\":\"t\"}}");
    // The gateway's own clock requests reach the same fake meanwhile; the
    // path carries the current room type's prefix.
    room_test::ReceivedRequest sent;
    for (room_test::ReceivedRequest& r : fake_->Received()) {
        const std::string tail = "/plugin/get_data";
        if (r.path.size() >= tail.size() &&
            r.path.compare(r.path.size() - tail.size(), tail.size(), tail) == 0)
            sent = std::move(r);
    }
    EXPECT_EQ(sent.Text("content"), "hi");

    // A number nothing waits for is dropped (the gateway's own clock
    // requests come and go meanwhile, so the pending table is not compared).
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    const int invalid = log.Count("the seq is invalid");
    KIVO::ExecuteHalladcCallback(4000000000u, "/im/x", "{}", &SVGatewayImpl::Get()->halladc());
    KIVO::ExecuteHalladcCallback(4000000001u, "/im/x", "{}", nullptr);
    const uint32_t marker = kivo_gateway_execute("/nosuch/marker", "");
    recorder_.AnswerOf(marker);
    EXPECT_TRUE(
        gateway_test::WaitFor([&] { return log.Count("the seq is invalid") == invalid + 1; }));
    for (const Event& e : recorder_.All())
        EXPECT_TRUE(e.seq == seq || e.seq == marker) << e.seq;
}

}  // namespace
