// "/room/attend" against the fake room service on loopback: the login
// request, its settings, every kind of outcome and what reaches the log.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "base/io/kivo_directory.h"
#include "datacenter/kernel/reporter/reporter_impl.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_attend_support.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using KIVO::RoomModule;
using room_test::KivoJsonParser;
using room_test::ReceivedRequest;

const char kLoginPath[] = "/room/v2/login";

std::string Data(const std::string& room_type, const std::string& uid = "4321") {
    return "{\"code\":0,\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":"
           "\"the-signature\"},\"room\":{\"room_id\":\"r-77\",\"room_type\":" +
           room_type + "},\"user\":{\"uid\":" + uid +
           ",\"nick_name\":\"Ann\",\"role\":2},\"configs\":{\"c\":1}}}";
}

class RoomAttendTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        auto settings = Settings();
        settings->SetSDKToken("");
        settings->SetExternVersion("gw-2.0");
        settings->SetCurrentConferenceID("");
        settings->SetCurrentMeetingType(0);
        settings->SetLoginSeq(0);
        log_.Clear();
    }
    void TearDown() override { Settings()->SetExternVersion("unknown"); }

    // The last login request (the library sends others to the same host).
    static ReceivedRequest LastLogin() {
        std::vector<ReceivedRequest> all = fake().Received();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->path == kLoginPath)
                return *it;
        }
        return ReceivedRequest();
    }
    static size_t LoginCount() {
        size_t n = 0;
        for (const ReceivedRequest& r : fake().Received())
            n += r.path == kLoginPath ? 1 : 0;
        return n;
    }

    room_attend_test::ModuleRecorder modules_;
    dc_test::LibraryLogCapture& log_ = dc_test::LibraryLogCapture::Install();
};

// Runs first: the settings store cannot forget a token once given, and this
// test sees none anywhere.
TEST_F(RoomAttendTest, RequestCarriesTheLoginFieldsAndStoresTheIdentity) {
    ASSERT_EQ(Settings()->GetSDKToken(), "");
    ASSERT_TRUE(fake().Script(kLoginPath, {"{\"code\":5,\"message\":\"no\"}"}));
    EXPECT_EQ(Call("/room/attend", "{\"room\":\"r-1\",\"secret_id\":\"123\",\"pid\":77}"),
              KIVO::BuildRetJsonStr(5, "no"));
    ReceivedRequest sent = LastLogin();
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, kLoginPath);
    // The caller's members first, then the login fields in key order; none
    // of the common fields of the other requests.
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"room", "secret_id", "pid", "common_data",
                                                   "device_id", "verify_type"}));
    EXPECT_EQ(sent.Raw("verify_type"), "3");
    EXPECT_EQ(sent.Text("device_id"), Impl().GetDeviceIdText());
    EXPECT_EQ(Settings()->GetSecretID(), 123u);
    EXPECT_EQ(Settings()->GetPID(), 77u);
    EXPECT_EQ(Settings()->GetVerifyType(), 3u);
    // A refused login changes nothing more.
    EXPECT_EQ(Settings()->GetCurrentConferenceID(), "");
    EXPECT_TRUE(modules_.Calls().logins.empty());
}

TEST_F(RoomAttendTest, SdkTokenFromTheCallerOrTheSettings) {
    ASSERT_TRUE(fake().Script(kLoginPath, {"{\"code\":5}"}));
    Call("/room/attend", "{\"sdk_token\":\"caller-tok\",\"verify_type\":6}");
    ReceivedRequest sent = LastLogin();
    EXPECT_EQ(sent.Count("sdk_token"), 1u);
    EXPECT_EQ(sent.Text("sdk_token"), "caller-tok");
    // The caller's "verify_type" first, then the library's (the same value).
    EXPECT_EQ(sent.Count("verify_type"), 2u);
    EXPECT_EQ(sent.Raw("verify_type", 0), "6");
    EXPECT_EQ(sent.Raw("verify_type", 1), "6");
    EXPECT_EQ(Settings()->GetSDKToken(), "caller-tok");
    EXPECT_EQ(Settings()->GetVerifyType(), 6u);

    // An empty token of the caller is followed by the stored one.
    Call("/room/attend", "{\"sdk_token\":\"\"}");
    sent = LastLogin();
    EXPECT_EQ(sent.Count("sdk_token"), 2u);
    EXPECT_EQ(sent.Text("sdk_token", 0), "");
    EXPECT_EQ(sent.Text("sdk_token", 1), "caller-tok");
    Call("/room/attend", "{}");
    EXPECT_EQ(LastLogin().Text("sdk_token"), "caller-tok");
}

TEST_F(RoomAttendTest, AcceptedLoginAnswersTheComposedResult) {
    ASSERT_TRUE(fake().Script(kLoginPath, {Data("4")}));
    const std::string answer = Call("/room/attend", "{\"sdk_token\":\"tok-secret-1\"}");
    rapidjson::Document doc;
    doc.Parse(answer.c_str());
    ASSERT_TRUE(doc.IsObject()) << answer;
    EXPECT_EQ(doc["ret"]["code"].GetInt(), 0);
    const rapidjson::Value& data = doc["data"];
    EXPECT_EQ(data["app_info"]["app_id"].GetUint64(), 778u);
    EXPECT_TRUE(data["app_info"].HasMember("docs_init_token"));
    EXPECT_EQ(data["room"]["room_type"].GetInt(), 1);
    const std::string room_token = data["room"]["room_token"].GetString();
    EXPECT_EQ(room_token.substr(room_token.size() - 2), "@1");
    EXPECT_EQ(data["configs"]["c"].GetInt(), 1);

    EXPECT_EQ(Settings()->GetAppID(), 778u);
    EXPECT_EQ(Settings()->GetCurrentConferenceID(), "r-77");
    EXPECT_EQ(Settings()->GetCurrentMeetingType(), 1);
    EXPECT_EQ(Settings()->GetUintUserID(), 4321u);
    room_attend_test::ModuleCalls calls = modules_.Calls();
    ASSERT_EQ(calls.logins.size(), 1u);
    EXPECT_EQ(calls.logins[0].first, RoomModule::MeetingRoom);
    // The attend cleans the share cache, and the meeting room's login once more.
    EXPECT_EQ(calls.share_cache_cleanings, 2);

    // The secrets of the login never reach the log in the clear.
    for (const std::string& secret :
         {std::string("tok-secret-1"), std::string("the-signature"), room_token}) {
        for (const std::string& line : log_.Lines())
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_GT(log_.Count("API_Meeting_attend, got room_token"), 0);

    // The library's reporter was started afresh for the room's application.
    const std::string store =
        kreporter::ReporterImpl::StorePath(Settings()->GetAppDataFolder(), 778, "halla_native");
    EXPECT_TRUE(dc_startup::RouterRecorder::WaitFor(
        [&] { return kivo::io::CDirectory::IsExisted(store.c_str()); }, 10000))
        << store;
    EXPECT_GT(log_.Count("API_Meeting_attend, room_type = 1"), 0);
}

TEST_F(RoomAttendTest, LiveRoomUserWithoutIdTakesTheDefaultUser) {
    ASSERT_TRUE(fake().Script(kLoginPath, {Data("2", "0")}));
    Call("/room/attend", "{}");
    room_attend_test::ModuleCalls calls = modules_.Calls();
    EXPECT_TRUE(calls.logins.empty());
    ASSERT_EQ(calls.users.size(), 1u);
    EXPECT_NE(calls.users[0].uid, 0u);
    EXPECT_EQ(calls.users[0].uid, Settings()->GetUintUserIDNew());
    EXPECT_EQ(Settings()->GetCurrentMeetingType(), 2);
}

TEST_F(RoomAttendTest, ParametersThatAreNotAnObjectAreRefused) {
    for (const char* params : {"{", "[1]", "\"text\""}) {
        EXPECT_EQ(Call("/room/attend", params), KIVO::BuildRetJsonStr(-2)) << params;
    }
    EXPECT_EQ(LoginCount(), 0u);
}

TEST_F(RoomAttendTest, FailedRepliesGiveThePipelinesErrors) {
    const struct {
        std::string entry;
        std::string answer;
    } cases[] = {
        {"{\"code\":0}", KIVO::BuildRetJsonStr(-2, "respose dont have data")},
        {"{\"code\":0,\"data\":{\"room\":{\"room_id\":\"x\"}}}",
         KIVO::BuildRetJsonStr(-103, "server return room type invalid")},
        {"{\"raw\":\"<html>\"}", KIVO::BuildRetJsonStr(-103, "<html>")},
        {"{\"drop\":true}", KIVO::BuildRetJsonStr(-101)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script(kLoginPath, {c.entry}));
        EXPECT_EQ(Call("/room/attend", "{}"), c.answer) << c.entry;
    }
    EXPECT_EQ(Settings()->GetCurrentConferenceID(), "");
}

TEST_F(RoomAttendTest, SessionCodeGoesThroughTheErrorRule) {
    Settings()->SetCurrentMeetingType(5);
    ASSERT_TRUE(fake().Script(kLoginPath, {"{\"code\":13,\"message\":\"gone\"}"}));
    EXPECT_EQ(Call("/room/attend", "{}"), KIVO::BuildRetJsonStr(13, "gone"));
    EXPECT_EQ(modules_.Calls().resets, std::vector<RoomModule>{RoomModule::LargeRoom});
    EXPECT_TRUE(recorder().WaitForNotification("/base/notify_error"));
}

// The room service hears attends and quits in the order asked: the second
// goes once the first has its answer, so a service that carries out what it
// receives in any order still ends with the member in or out as the client
// last asked.
TEST_F(RoomAttendTest, AnAttendAndAQuitGoOneAfterTheOtherInTheOrderAsked) {
    const struct {
        const char* first_api;
        const char* first_path;
        const char* second_api;
        const char* second_path;
    } cases[] = {
        {"/room/quit", "/room/v2/quit", "/room/attend", kLoginPath},
        {"/room/attend", kLoginPath, "/room/quit", "/room/v2/quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first_api);
        ASSERT_TRUE(fake().Reset());
        log_.Clear();
        // A refused login: no room starts beside the test.
        ASSERT_TRUE(fake().Script(c.first_path, {"{\"code\":5,\"hold\":true}"}));
        ASSERT_TRUE(fake().Script(c.second_path, {"{\"code\":5}"}));
        const uint32_t first = Impl().GetRouter()->RouteExecute(c.first_api, "{}");
        ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor(
            [&] { return !fake().SentTo(c.first_path).empty(); }, 10000));
        const uint32_t second = Impl().GetRouter()->RouteExecute(c.second_api, "{}");
        ASSERT_TRUE(log_.WaitFor("seq: " + std::to_string(second) +
                                 ", follows the room call still out"));
        EXPECT_TRUE(fake().SentTo(c.second_path).empty());

        ASSERT_TRUE(fake().Release());
        EXPECT_EQ(recorder().AnswersOf(first).size(), 1u);
        EXPECT_EQ(recorder().AnswersOf(second).size(), 1u);
        std::vector<std::string> order;
        for (const ReceivedRequest& r : fake().Received()) {
            if (r.path == kLoginPath || r.path == "/room/v2/quit")
                order.push_back(r.path);
        }
        EXPECT_EQ(order, (std::vector<std::string>{c.first_path, c.second_path}));
    }
    // Nothing waits any more: the next call goes at once.
    log_.Clear();
    ASSERT_TRUE(fake().Script("/room/v2/quit", {"{\"code\":5}"}));
    EXPECT_EQ(Call("/room/quit", "{}"), KIVO::BuildRetJsonStr(5, "succeed"));
    EXPECT_FALSE(log_.Contains("follows the room call still out"));
}

}  // namespace
