// The room-type modules with the gateway on the data-centre library, the
// fake room service and the engine stand-in: the room login answer, own
// camera and microphone after "set_user_info", and the live room's
// invitation answer and online announcement.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gateway/modules/sv_gateway_room_modules.h"
#include "gateway/tests/gateway_engine_fixture.h"

namespace {

using gateway_test::AttendOptions;
using gateway_test::EngineArgs;
using gateway_test::EngineCallNames;
using gateway_test::EngineCalls;
using gateway_test::Event;
using gateway_test::RunOnMain;
using KIVO::GatewayApiContext;
using KIVO::GatewayApiContextPtr;

using gateway_test::kSuccess;
const char kRspInvalid[] = "{\"ret\":{\"code\":-1002,\"message\":\"rsp invalid\"}}";

std::vector<std::string> MemberNames(const rapidjson::Value& object) {
    std::vector<std::string> names;
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m)
        names.push_back(m->name.GetString());
    return names;
}

GatewayApiContextPtr LoginResult(uint32_t seq, const char* result, bool need_callback = true) {
    auto context = std::make_shared<GatewayApiContext>();
    context->api = std::make_shared<std::string>("/meeting_room/login_room");
    context->params = std::make_shared<std::string>();
    context->seq = seq;
    context->needCallback = need_callback;
    if (result)
        context->result = std::make_shared<std::string>(result);
    return context;
}

class RoomModulesTest : public gateway_test::GatewayEngineTest {};

TEST_F(RoomModulesTest, RoomLoginIsAnsweredAsTheAttendJoinedWithTheRoomState) {
    struct Case {
        int room_type;
        const char* family;
        std::vector<std::string> appended;
    } cases[] = {
        {1,
         "meeting_room",
         {"max_attendee_count", "meeting_room", "room_id", "room_token", "room_type"}},
        {5,
         "large_room",
         {"large_room", "max_attendee_count", "room_id", "room_token", "room_type"}},
        {3,
         "edu_1v1_room",
         {"edu_1v1_room", "max_attendee_count", "room_id", "room_token", "room_type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        SetUp();
        AttendOptions options;
        options.roomType = c.room_type;
        Attend(options);
        // The login's own user record sets the user, whatever was there.
        RunOnMain([] { Gateway()->setting().SetUserId(1); });
        uint32_t seq = 0;
        const std::string answer =
            Call(std::string("/") + c.family + "/login_room", "{\"reconnect\":0}", &seq);
        const std::vector<Event> answers = recorder_.Of(Event::kExecute, seq);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].api, "/room/attend");
        rapidjson::Document doc;
        doc.Parse(answer.c_str());
        ASSERT_TRUE(doc.IsObject()) << answer;
        EXPECT_EQ(MemberNames(doc), (std::vector<std::string>{"data", "ret"}));
        EXPECT_EQ(doc["ret"]["code"].GetInt(), 0);
        EXPECT_STREQ(doc["ret"]["message"].GetString(), "success");
        const rapidjson::Value& data = doc["data"];
        std::vector<std::string> names = MemberNames(data);
        // The attend's data as received, the credentials included, then the joined state.
        std::vector<std::string> expected = {"app_info", "room", "user", "configs"};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(names, expected);
        EXPECT_STREQ(data["app_info"]["app_signature"].GetString(), "the-sig");
        EXPECT_STREQ(data["room_id"].GetString(), "r1");
        EXPECT_EQ(data["room_type"].GetInt(), c.room_type);
        EXPECT_EQ(data["max_attendee_count"].GetInt(), 9);
        EXPECT_GT(std::string(data["room_token"].GetString()).size(), 8u);
        const rapidjson::Value& joined = data[c.family];
        EXPECT_EQ(MemberNames(joined), (std::vector<std::string>{"room", "user"}));
        std::vector<std::string> room_keys = MemberNames(joined["room"]);
        EXPECT_TRUE(std::is_sorted(room_keys.begin(), room_keys.end()));
        EXPECT_EQ(room_keys.size(), c.room_type == 5 ? 13u : 11u);
        EXPECT_EQ(joined["user"]["uid"].GetUint64(), gateway_test::kOwnUid);
        EXPECT_EQ(Gateway()->setting().GetUserId(), gateway_test::kOwnUid);
        // The room state is the login's: the data-centre library's room information.
        rapidjson::Document info;
        const std::string info_text = Call(std::string("/") + c.family + "/get_room_info", "{}");
        info.Parse(info_text.c_str());
        ASSERT_TRUE(info.IsObject() && info.HasMember("data")) << info_text;
        for (auto m = joined["room"].MemberBegin(); m != joined["room"].MemberEnd(); ++m) {
            if (info["data"].HasMember(m->name.GetString())) {
                EXPECT_EQ(m->value, info["data"][m->name.GetString()]) << m->name.GetString();
            }
        }
        EXPECT_EQ(joined["user"].HasMember("can_draw"), c.room_type == 3);
        EXPECT_EQ(joined["user"].HasMember("wait"), c.room_type != 3);
        // No credential in the clear in the log.
        EXPECT_EQ(log_->Count("the-sig"), 0);
        EXPECT_EQ(log_->Count(data["room_token"].GetString()), 0);
    }
    EXPECT_EQ(Gateway()->setting().GetUserId(), gateway_test::kOwnUid);
}

TEST_F(RoomModulesTest, FailedRoomLoginLeavesTheRoomAndAnswersAsAttend) {
    AttendOptions large;
    large.roomType = 5;
    Attend(large);
    ASSERT_TRUE(fake_->Script("/large_room/login_room", {"{\"code\":5,\"message\":\"no\"}"}));
    uint32_t seq = 0;
    EXPECT_EQ(Call("/large_room/login_room", "{}", &seq),
              "{\"ret\":{\"code\":5,\"message\":\"no\"}}");
    EXPECT_EQ(recorder_.Of(Event::kExecute, seq)[0].api, "/room/attend");
    EXPECT_FALSE(Gateway()->roomImpl().IsInitialized());
    EXPECT_EQ(Ran("/room/quit").size(), 1u);
}

TEST_F(RoomModulesTest, BrokenLoginResultsAreAnsweredOnceAsInvalid) {
    Attend();
    struct Case {
        const char* result;
        const char* answer;
    } cases[] = {
        {"{\"ret\":{\"code\":0},\"data\":{\"room\":{}}}", kRspInvalid},
        {"{\"ret\":{\"code\":0},\"data\":{\"user\":{}}}", kRspInvalid},
        {"{\"ret\":{\"code\":0}}", kRspInvalid},
        {"{\"ret\":{\"code\":0},\"data\":[1]}", kRspInvalid},
        {nullptr, kRspInvalid},
    };
    uint32_t seq = 910000;
    for (const Case& c : cases) {
        const GatewayApiContextPtr context = LoginResult(++seq, c.result);
        RunOnMain([&] { Gateway()->meetingRoom().LoginCallback(context); });
        const std::vector<Event> answers = recorder_.Of(Event::kExecute, seq);
        ASSERT_EQ(answers.size(), 1u) << (c.result ? c.result : "null");
        EXPECT_EQ(answers[0].api, "/room/attend");
        EXPECT_EQ(answers[0].text, c.answer);
    }
    // A module that no attend chose has no model: answered the same way.
    KIVO::SVGatewayEdu1v1Room unchosen;
    const GatewayApiContextPtr orphan =
        LoginResult(++seq, "{\"ret\":{\"code\":0},\"data\":{\"room\":{},\"user\":{}}}");
    RunOnMain([&] { unchosen.LoginCallback(orphan); });
    ASSERT_EQ(recorder_.Of(Event::kExecute, seq).size(), 1u);
    EXPECT_EQ(recorder_.Of(Event::kExecute, seq)[0].text, kRspInvalid);
    EXPECT_TRUE(log_->Contains("[LoginCallback], the m_meetingModel is null"));
    // Nobody waits for a call the gateway made itself.
    const GatewayApiContextPtr internal = LoginResult(++seq, "{\"ret\":{\"code\":0}}", false);
    RunOnMain([&] { Gateway()->meetingRoom().LoginCallback(internal); });
    EXPECT_TRUE(recorder_.Of(Event::kExecute, seq).empty());
}

TEST_F(RoomModulesTest, OwnUserInfoSwitchesCameraAndMicrophoneBeforeTheAnswer) {
    ASSERT_EQ(AttendAndLogin(), kSuccess);
    struct Case {
        const char* params;
        const char* reply;
        std::vector<std::string> calls;  // "function args"
        std::vector<std::string> lines;  // the module's information lines
    } cases[] = {
        {"{\"target_uid\":4321,\"camera\":2,\"mic\":1}",
         "{\"code\":0}",
         {"kivo_strata_enable_camera [true,0]", "kivo_strata_mute_microphone [true]"},
         {"[GatewayZizizuvAzer][operator()], camera: 2", "[GatewayZizizuvAzer][operator()], mic: 1"}},
        {"{\"target_uid\":\"4321\",\"camera\":3,\"mic\":2}",
         "{\"code\":0}",
         {"kivo_strata_enable_camera [false,0]", "kivo_strata_mute_microphone [false]"},
         {"[GatewayZizizuvAzer][operator()], camera: 3", "[GatewayZizizuvAzer][operator()], mic: 2"}},
        {"{\"target_uid\":4321,\"camera\":0}", "{\"code\":0}", {}, {}},
        {"{\"target_uid\":4321,\"camera\":2,\"mic\":2}", "{\"code\":7,\"message\":\"no\"}", {}, {}},
        {"{\"target_uid\":5,\"camera\":2}", "{\"code\":0}", {}, {}},
        {"{\"camera\":2}", "{\"code\":0}", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        ASSERT_TRUE(fake_->Script("/meeting_room/set_user_info", {c.reply}));
        kivo_strata_fake_clear_call_log();
        log_->Clear();
        const std::string answer = Call("/meeting_room/set_user_info", c.params);
        EXPECT_NE(answer.find("\"ret\""), std::string::npos) << answer;
        // Already made when the answer came.
        std::vector<std::string> calls;
        for (const std::string& name : EngineCallNames())
            calls.push_back(name + " " + EngineArgs(name.c_str()));
        EXPECT_EQ(calls, c.calls);
        std::vector<std::string> lines;
        for (const std::string& line : log_->Lines()) {
            const size_t at = line.find("[GatewayZizizuvAzer][operator()]");
            if (at != std::string::npos)
                lines.push_back(line.substr(at));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(log_->CountAt(2, "[GatewayZizizuvAzer][operator()]"), int(c.lines.size()));
    }
}

TEST_F(RoomModulesTest, InvitationAnswerCarriesTheEngineToken) {
    AttendOptions live;
    live.roomType = 2;
    ASSERT_EQ(AttendAndLogin(live), kSuccess);
    kivo_strata_fake_fire_im_recv_custom_command(
        "r1", gateway_test::EngineUser("", ""),
        "{\"cmd\":1107,\"data\":{\"uid\":9,\"nick_name\":\"H\",\"invite_token\":\"tok-1\"}}");
    ASSERT_TRUE(recorder_.WaitForNamed(Event::kNotify, "/live_room/notify_invite_join_live"));
    EXPECT_EQ(Notes("/live_room/notify_invite_join_live"),
              std::vector<std::string>{"{\"data\":{\"uid\":9,\"nick_name\":\"H\"}}"});

    Call("/live_room/respond_invite_join_live", "{\"accept\":1,\"invite_token\":\"old\"}");
    const room_test::ReceivedRequest sent = fake_->LastTo("/live_room/respond_invite_join_live");
    EXPECT_EQ(sent.Raw("accept"), "1");
    ASSERT_EQ(sent.Count("invite_token"), 2u);
    EXPECT_EQ(sent.Text("invite_token", 0), "old");
    EXPECT_EQ(sent.Text("invite_token", 1), "tok-1");
    EXPECT_EQ(log_->Count("tok-1"), 0);

    const size_t requests = fake_->SentTo("/live_room/respond_invite_join_live").size();
    for (const char* params : {"[1]", "nope", ""}) {
        EXPECT_EQ(Call("/live_room/respond_invite_join_live", params),
                  "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}")
            << params;
    }
    EXPECT_EQ(fake_->SentTo("/live_room/respond_invite_join_live").size(), requests);
    EXPECT_EQ(log_->CountAt(4, "[GatewayLiveRoom][RespondInvite], params is not an object"), 3);
}

TEST_F(RoomModulesTest, LiveLoginReportAnnouncesTheUserOnlineOnSuccessOnly) {
    AttendOptions live;
    live.roomType = 2;
    ASSERT_EQ(AttendAndLogin(live), kSuccess);
    ASSERT_TRUE(gateway_test::WaitEngineCalls("kivo_strata_send_barrage_message", 1));
    for (const char* params : {"{}", "not json"}) {
        Call("/live_room/set_login_room", params);
    }
    Call("/live_room/set_login_room", "{\"result\":5}");
    EXPECT_EQ(EngineCalls("kivo_strata_send_barrage_message"), 3);
    EXPECT_EQ(log_->Count("[GatewayLiveRoom][SetLoginRoom], login room"), 4);

    // The room information passes through unchanged.
    ASSERT_TRUE(fake_->Script("/live_room/get_room_info", {"{\"code\":0,\"data\":{\"z\":1}}"}));
    const std::string info = Call("/live_room/get_room_info", "{}");
    EXPECT_NE(info.find("\"z\":1"), std::string::npos) << info;
}

TEST_F(RoomModulesTest, LongNickReachesTheEngineCutAtACharacterBoundary) {
    AttendOptions options;
    options.nick = "ab";
    for (int i = 0; i < 149; ++i)
        options.nick += "\xc3\xa9";  // two bytes each: 300 in all
    ASSERT_EQ(AttendAndLogin(options), kSuccess);
    rapidjson::Document args;
    args.Parse(EngineArgs("kivo_strata_login_room").c_str());
    ASSERT_TRUE(args.IsArray());
    const std::string name = args[1]["user_name"].GetString();
    EXPECT_EQ(name, options.nick.substr(0, 254));
}

TEST_F(RoomModulesTest, AttendDataStartsTheModuleRecords) {
    Attend();
    std::shared_ptr<const KIVO::RoomRecord> room;
    std::shared_ptr<const KIVO::RoomRecord> user;
    RunOnMain([&] {
        room = Gateway()->meetingRoom().room();
        user = Gateway()->meetingRoom().user();
    });
    ASSERT_TRUE(room && user);
    EXPECT_EQ(room->Number("status"), 2);  // initial: the attend gave none
    EXPECT_EQ(room->Number("locked"), 0);  // from the attend
    EXPECT_EQ(user->Unsigned("uid"), gateway_test::kOwnUid);
    EXPECT_EQ(user->Text("nick_name"), "Ann");
    EXPECT_EQ(user->Number("role"), 3);
    EXPECT_EQ(user->Number("wait"), 1);
}

}  // namespace
