// The success steps of a room login, run directly on the library singleton:
// what they store, whom they log in, the reporter's restart and the composed
// result.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_attend_builtins.h"
#include "datacenter/kernel/modules/room/room_attend_reporter.h"
#include "datacenter/kernel/modules/room/room_attend_success.h"
#include "datacenter/kernel/modules/room/room_token.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dcs_openssl.h"
#include "datacenter/tests/room_attend_support.h"

namespace {

using KIVO::RoomModule;
using room_attend_test::CallRecordingReporter;
using room_attend_test::ModuleRecorder;

// Feeds hand-built room-service replies to the success stage of a room login and checks what comes
// out: the returned JSON text, the library's settings, the module hooks and the reporter's calls.
// A test builds its reply, usually with Reply, passes it through the fixture's Run, and reads the
// effects back from settings_, modules_ and reporter_. The settings belong to the process-wide
// library instance and outlive a test, so SetUp puts known values into those that the failure
// tests compare.
KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// Lists the members in document order, so a comparison pins their position as well as their
// presence, and a duplicate would show up twice. The value must be an object; rapidjson asserts on
// other types.
std::vector<std::string> Keys(const rapidjson::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        keys.push_back(it->name.GetString());
    return keys;
}

// Both arguments are pasted in as raw JSON. The room may therefore be a non-object such as 7, and
// extra, which lands inside "data" after "configs", has to begin with a comma. The members "other"
// and "x" and the mixed array are there to show that content the login does not use is still
// carried into the result.
std::string Reply(const std::string& room, const std::string& extra = "") {
    return "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{"
           "\"app_info\":{\"app_id\":778,\"app_signature\":\"sig-1\",\"other\":1},"
           "\"room\":" +
           room +
           ",\"user\":{\"uid\":4321,\"nick_name\":\"Ann\",\"role\":2,\"x\":true},"
           "\"configs\":[1,{\"k\":\"v\"}]" +
           extra + "}}";
}

// googletest builds a new fixture for each test, so the recordings start empty. As a member,
// modules_ has its hooks installed before SetUp runs and removes them only after TearDown.
class AttendSuccess : public ::testing::Test {
  protected:
    // The conference id "before" and the zeros are markers: a run that stops early leaves some of
    // them in place, which shows how far it got. The version must not be empty, or no room token
    // can be made and the runs would fail at that step.
    void SetUp() override {
        settings_ = Impl().GetSettings();
        settings_->SetExternVersion("gw-1.0");
        settings_->SetCurrentConferenceID("before");
        settings_->SetCurrentMeetingType(0);
        settings_->SetAppID(0);
        reporter_ = std::make_shared<CallRecordingReporter>();
        Impl().SetReporter(reporter_);
    }
    // Takes the recorder away from the long-lived singleton and replaces the version, which one of
    // the tests empties.
    void TearDown() override {
        Impl().SetReporter(nullptr);
        settings_->SetExternVersion("unknown");
    }
    // room_ and signature_ are shared by the runs of one test, so a second run starts with the
    // signature the first one left.
    std::string Run(const std::string& reply) {
        return KIVO::RunAttendSuccess(7, reply, room_, signature_);
    }

    std::shared_ptr<KIVO::KivoHallaSettings> settings_;
    std::shared_ptr<CallRecordingReporter> reporter_;
    ModuleRecorder modules_;
    KIVO::KivoHallaConference room_;
    // No reply carries this value, so finding "sig-1" or "" afterwards proves that the run wrote
    // it.
    std::string signature_ = "old";
};

TEST_F(AttendSuccess, MeetingRoomIsSetUpAndTheResultComposed) {
    const std::string result = Run(Reply("{\"room_id\":\"r-55\",\"room_type\":1,\"title\":\"T\"}"));
    rapidjson::Document doc;
    doc.Parse(result.c_str());
    ASSERT_TRUE(doc.IsObject()) << result;
    EXPECT_EQ(Keys(doc), (std::vector<std::string>{"ret", "data"}));
    EXPECT_EQ(doc["ret"]["code"].GetInt(), 0);
    const rapidjson::Value& data = doc["data"];
    EXPECT_EQ(Keys(data), (std::vector<std::string>{"app_info", "room", "user", "configs"}));
    // The new token goes behind the members received, and "other" survives although the login has
    // no use for it.
    EXPECT_EQ(Keys(data["app_info"]),
              (std::vector<std::string>{"app_id", "app_signature", "other", "docs_init_token"}));
    // One RSA block for the short application information.
    EXPECT_EQ(std::string(data["app_info"]["docs_init_token"].GetString()).size(), 256u);
    EXPECT_EQ(Keys(data["room"]),
              (std::vector<std::string>{"room_id", "room_type", "title", "room_token"}));
    EXPECT_EQ(Keys(data["user"]), (std::vector<std::string>{"uid", "nick_name", "role", "x"}));
    EXPECT_TRUE(data["configs"].IsArray());

    // The room token is made over exactly the application information.
    std::string token = data["room"]["room_token"].GetString();
    std::string expected;
    // The text holds only app_id and app_signature, in this order, without "other". Comparing two
    // separately made tokens relies on equal input giving equal output.
    ASSERT_EQ(room_.GenerateRoomToken2("{\"app_id\":778,\"app_signature\":\"sig-1\"}", expected),
              0);
    EXPECT_EQ(token, expected);

    EXPECT_EQ(signature_, "sig-1");
    EXPECT_EQ(settings_->GetAppID(), 778u);
    EXPECT_EQ(settings_->GetCurrentConferenceID(), "r-55");
    EXPECT_EQ(settings_->GetCurrentMeetingType(), 1);
    EXPECT_EQ(settings_->GetUintUserID(), 4321u);
    EXPECT_EQ(settings_->GetUserName(), "Ann");
    EXPECT_EQ(settings_->GetUserRole(), 2);

    room_attend_test::ModuleCalls calls = modules_.Calls();
    // The attend cleans the share cache, and the meeting room's login once more.
    EXPECT_EQ(calls.share_cache_cleanings, 2);
    EXPECT_TRUE(calls.users.empty());
    ASSERT_EQ(calls.logins.size(), 1u);
    EXPECT_EQ(calls.logins[0].first, RoomModule::MeetingRoom);
    // The module receives a document that already contains the new token, so the token has to be
    // made before the login hook is called.
    KIVO::UTILS::KivoJsonParser login(calls.logins[0].second.c_str());
    EXPECT_EQ(std::string(login["data"]["room"]["room_token"]), token);
    EXPECT_EQ(static_cast<unsigned long long>(login["data"]["user"]["uid"]), 4321u);
}

TEST_F(AttendSuccess, ReporterRestartsWithTheRoomsConfiguration) {
    Run(Reply("{\"room_id\":\"r-9\",\"room_type\":5}"));
    // Uninit comes first although this recorder was never initialised before; the restart does not
    // depend on an earlier Init.
    EXPECT_EQ(reporter_->Calls(), (std::vector<std::string>{"Uninit", "Init", "SetCommonInfo"}));
    kreporter::ReporterConfig config = reporter_->Config();
    EXPECT_EQ(config.name, "halla_native");
    EXPECT_EQ(config.app_id, 778u);
    EXPECT_EQ(config.app_signature, "sig-1");
    EXPECT_EQ(config.device_id, Impl().GetDeviceIdText());
    EXPECT_EQ(config.base_dir, settings_->GetAppDataFolder());
    EXPECT_EQ(config.speed_kbps, 0);
    EXPECT_EQ(config.dump_threshold_mb, 10);
    EXPECT_EQ(config.store_limit_mb, 100);
    EXPECT_EQ(config.package_bytes, 3000);
    EXPECT_EQ(config.extra_fields.at("gateway_version"), "gw-1.0");
    EXPECT_EQ(config.extra_fields.at("halladc_version"), KIVO::KivoHallaDCImpl::GetSDKVersion());
    // Only two of the four extra fields are compared by value. The count makes the test fail when
    // a field is added or dropped.
    EXPECT_EQ(config.extra_fields.size(), 4u);
    // This only shows that the reporter gets the function's result; the address itself is pinned
    // by the next test.
    EXPECT_EQ(config.url, KIVO::AttendReportUrl(*settings_));
    std::map<std::string, std::string> common = reporter_->Common();
    // Common fields are texts, so the numbers 4321 and 5 from the reply arrive as "4321" and "5".
    EXPECT_EQ(common.at("uid"), "4321");
    EXPECT_EQ(common.at("room_id"), "r-9");
    EXPECT_EQ(common.at("room_type"), "5");
    EXPECT_EQ(common.at("deviceid"), Impl().GetDeviceIdText());
}

// The application id is part of the host only for environment 0; environments 1 and 2 share one
// host without it.
TEST_F(AttendSuccess, ReportUrlFollowsTheEnvironmentAndApplication) {
    settings_->SetAppID(31337);
    const int env = settings_->GetEnvType();
    const struct {
        int env_type;
        std::string url;
    } cases[] = {
        {0, "http://31337.kstats.halla.example.com/kstats/speed"},
        {1, "http://kstats-test.halla.example.com/kstats/speed"},
        {2, "http://kstats-test.halla.example.com/kstats/speed"},
    };
    for (const auto& c : cases) {
        settings_->SetHostConfig(c.env_type, "", "", "", "");
        EXPECT_EQ(KIVO::AttendReportUrl(*settings_), c.url) << c.env_type;
    }
    // Later tests use the same settings, so the environment type goes back. The checks in the loop
    // are non-fatal, so a mismatch still reaches this line.
    settings_->SetHostConfig(env, "", "", "", "");
}

// Type 4 is handled as type 1, both in the stored meeting type and in the module chosen. Types 2
// and 9 are stored unchanged but log no module in, and the run does not reject the unknown 9.
TEST_F(AttendSuccess, RoomTypeChoosesTheModule) {
    const struct {
        int room_type;
        int meeting_type;
        std::vector<RoomModule> logged_in;
    } cases[] = {
        {1, 1, {RoomModule::MeetingRoom}}, {2, 2, {}},
        {3, 3, {RoomModule::Edu1v1Room}},  {4, 1, {RoomModule::MeetingRoom}},
        {5, 5, {RoomModule::LargeRoom}},   {9, 9, {}},
    };
    for (const auto& c : cases) {
        // The recorder accumulates; without this the case for type 3 would also list the meeting
        // room login of type 1.
        modules_.Clear();
        Run(Reply("{\"room_id\":\"r\",\"room_type\":" + std::to_string(c.room_type) + "}"));
        EXPECT_EQ(settings_->GetCurrentMeetingType(), c.meeting_type) << c.room_type;
        std::vector<RoomModule> logged_in;
        for (const auto& login : modules_.Calls().logins)
            logged_in.push_back(login.first);
        EXPECT_EQ(logged_in, c.logged_in) << c.room_type;
    }
}

TEST_F(AttendSuccess, RoomType4IsPassedOnAsAMeetingRoom) {
    const std::string result = Run(Reply("{\"room_type\":4,\"room_id\":\"r-4\",\"title\":\"T\"}"));
    rapidjson::Document doc;
    doc.Parse(result.c_str());
    ASSERT_TRUE(doc.IsObject()) << result;
    const rapidjson::Value& room = doc["data"]["room"];
    // The reply has room_type first, but here it follows title: the rewritten member moves behind
    // the received ones instead of being changed in place.
    EXPECT_EQ(Keys(room),
              (std::vector<std::string>{"room_id", "title", "room_type", "room_token"}));
    EXPECT_EQ(room["room_type"].GetInt(), 1);
    KIVO::UTILS::KivoJsonParser login(modules_.Calls().logins.at(0).second.c_str());
    EXPECT_EQ(static_cast<int>(login["data"]["room"]["room_type"]), 1);
}

TEST_F(AttendSuccess, LiveRoomSetsTheLiveUserAndLogsNoModuleIn) {
    Run(Reply("{\"room_id\":\"live\",\"room_type\":2}"));
    room_attend_test::ModuleCalls calls = modules_.Calls();
    EXPECT_TRUE(calls.logins.empty());
    ASSERT_EQ(calls.users.size(), 1u);
    EXPECT_EQ(calls.users[0].uid, 4321u);
    EXPECT_EQ(calls.users[0].role, 2);
    EXPECT_EQ(calls.users[0].name, "Ann");

    modules_.Clear();
    std::string reply = Reply("{\"room_id\":\"live\",\"room_type\":2}");
    // The 10 is the length of "uid":4321 with its quotes: five characters, the colon and four
    // digits. If Reply changes so that the text is not found, replace throws and the test fails.
    reply.replace(reply.find("\"uid\":4321"), 10, "\"uid\":0");
    Run(reply);
    calls = modules_.Calls();
    ASSERT_EQ(calls.users.size(), 1u);
    // A uid of 0 is not passed on; the live room gets the id from the settings instead.
    EXPECT_EQ(calls.users[0].uid, settings_->GetUintUserIDNew());
}

// The number is not converted to "12345". The empty text replaces "before", so the conference step
// did run, unlike in the failure cases.
TEST_F(AttendSuccess, RoomIdThatIsNotATextBecomesEmpty) {
    Run(Reply("{\"room_id\":12345,\"room_type\":1}"));
    EXPECT_EQ(settings_->GetCurrentConferenceID(), "");
}

TEST_F(AttendSuccess, FailuresStopAtTheirStage) {
    // Room type missing or 0: the application information is already applied.
    for (const char* room : {"{\"room_id\":\"r\",\"room_type\":0}", "{\"room_id\":\"r\"}", "7"}) {
        // Reset in each round, so that 778 below must come from this run and not from the one
        // before.
        settings_->SetAppID(0);
        EXPECT_EQ(Run(Reply(room)), KIVO::BuildRetJsonStr(-103, "server return room type invalid"))
            << room;
        EXPECT_EQ(settings_->GetAppID(), 778u);
        EXPECT_EQ(settings_->GetCurrentConferenceID(), "before");
        EXPECT_EQ(settings_->GetCurrentMeetingType(), 0);
    }
    // Checked before the other failures are run, so it speaks for the three room type cases only.
    EXPECT_TRUE(modules_.Calls().logins.empty());
    EXPECT_TRUE(reporter_->Calls().empty());

    // No "data": nothing at all.
    settings_->SetAppID(0);
    EXPECT_EQ(Run("{\"ret\":{\"code\":0}}"), KIVO::BuildRetJsonStr(-2, "respose dont have data"));
    EXPECT_EQ(settings_->GetAppID(), 0u);

    // Before the gateway has set its version no room token can be made.
    settings_->SetExternVersion("");
    EXPECT_EQ(Run(Reply("{\"room_id\":\"r\",\"room_type\":1}")),
              KIVO::BuildRetJsonStr(-2, "respose generate token failed"));
    // The id was still 0 after the previous run, so this run wrote it: application information is
    // applied before the token is made, and the conference id only after.
    EXPECT_EQ(settings_->GetAppID(), 778u);
    EXPECT_EQ(signature_, "sig-1");
    EXPECT_EQ(settings_->GetCurrentConferenceID(), "before");
}

TEST_F(AttendSuccess, MissingPartLeavesTheResultEmpty) {
    // No "room": no conference, no module login, and the composition does
    // not parse.
    const std::string reply =
        "{\"ret\":{\"code\":0},\"data\":{\"app_info\":{\"app_id\":1,\"app_signature\":\"s\"},"
        "\"user\":{\"uid\":5},\"configs\":{}}}";
    // An absent room is not reported like an invalid one: "room":7 gives the -103 result, while
    // here the run carries on, stores the user and returns an empty text.
    EXPECT_EQ(Run(reply), "");
    EXPECT_EQ(settings_->GetCurrentConferenceID(), "before");
    EXPECT_EQ(settings_->GetCurrentMeetingType(), 0);
    EXPECT_TRUE(modules_.Calls().logins.empty());
    EXPECT_EQ(settings_->GetUintUserID(), 5u);
    // The reporter still restarts.
    EXPECT_EQ(reporter_->Calls().size(), 3u);
}

TEST_F(AttendSuccess, ApplicationInformationThatIsNotAnObject) {
    std::string reply = Reply("{\"room_id\":\"r\",\"room_type\":1}");
    const std::string app_info = "{\"app_id\":778,\"app_signature\":\"sig-1\",\"other\":1}";
    // The search text must match Reply character for character, otherwise replace throws.
    reply.replace(reply.find(app_info), app_info.size(), "\"text\"");
    const std::string result = Run(reply);
    rapidjson::Document doc;
    doc.Parse(result.c_str());
    ASSERT_TRUE(doc.IsObject()) << result;
    EXPECT_EQ(std::string(doc["data"]["app_info"].GetString()), "text");
    EXPECT_EQ(settings_->GetAppID(), 0u);
    // The old signature is overwritten with an empty one rather than kept, while the result is
    // still composed.
    EXPECT_EQ(signature_, "");
}

TEST_F(AttendSuccess, WithoutAReporterTheRestartIsSkipped) {
    // The fixture keeps its own pointer, so the detached recorder can still be asked whether it
    // was called.
    Impl().SetReporter(nullptr);
    const std::string result = Run(Reply("{\"room_id\":\"r\",\"room_type\":3}"));
    EXPECT_NE(result, "");
    EXPECT_TRUE(reporter_->Calls().empty());
}

}  // namespace
