// The "/room" request pipeline against the fake room service, told on the
// kick-out request: the body, every class of reply and the error rule.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connection/http/kivo_connection_http.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::KivoJsonParser;
using room_test::ReceivedRequest;

class RoomRequestTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        Identity identity;
        identity.login_seq = 0;
        SetIdentity(identity);
        Settings()->SetSDKToken("");
        RecordResets();
    }
};

TEST_F(RoomRequestTest, EmptyParametersSendTheCommonFieldsOnly) {
    ASSERT_TRUE(fake().Script("/room/v2/kickout", {"{\"code\":0,\"data\":{\"n\":1}}"}));
    uint32_t seq = 0;
    EXPECT_EQ(Call("/room/kickout", "", &seq),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"n\":1}}");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, "/room/v2/kickout");
    EXPECT_EQ(sent.keys,
              (std::vector<std::string>{"app_id", "common_data", "device_id", "meeting_id", "pid",
                                        "room_id", "secret_id", "uid", "verify_type"}));
    EXPECT_EQ(sent.Raw("app_id"), "11");
    EXPECT_EQ(sent.Raw("secret_id"), "22");
    EXPECT_EQ(sent.Raw("pid"), "33");
    EXPECT_EQ(sent.Raw("verify_type"), "4");
    EXPECT_EQ(sent.Raw("uid"), "1234");
    EXPECT_EQ(sent.Text("device_id"), Impl().GetDeviceIdText());
    // No room attended yet.
    EXPECT_EQ(sent.Raw("meeting_id"), "\"\"");
    EXPECT_EQ(sent.Raw("room_id"), "\"\"");
    EXPECT_EQ(static_cast<unsigned>(sent.Value("common_data")["seq"]), seq);
}

TEST_F(RoomRequestTest, CallerMembersComeFirstThenTheLibraryFieldsEvenWhenNamedAlike) {
    Settings()->SetSDKToken("tok-1");
    Settings()->SetCurrentConferenceID("987");
    Call("/room/kickout", "{\"kick_uid\":77,\"uid\":4242,\"z\":\"x\"}");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "") << sent.path;
    EXPECT_EQ(sent.keys,
              (std::vector<std::string>{"kick_uid", "uid", "z", "app_id", "common_data",
                                        "device_id", "meeting_id", "pid", "room_id", "sdk_token",
                                        "secret_id", "uid", "verify_type"}));
    EXPECT_EQ(sent.Raw("kick_uid"), "77");
    EXPECT_EQ(sent.Text("z"), "x");
    // The caller's "uid" reaches the service first, the library's after it.
    EXPECT_EQ(sent.Raw("uid", 0), "4242");
    EXPECT_EQ(sent.Raw("uid", 1), "1234");
    EXPECT_EQ(sent.Text("sdk_token"), "tok-1");
    EXPECT_EQ(sent.Text("meeting_id"), "987");
    EXPECT_EQ(sent.Text("room_id"), "987");
}

TEST_F(RoomRequestTest, RefusedParametersAnswerMinus2AndSendNothing) {
    for (const char* params : {"{", "not json", "[1,2]", "7", "\"text\""}) {
        uint32_t seq = 0;
        EXPECT_EQ(Call("/room/kickout", params, &seq), KIVO::BuildRetJsonStr(-2)) << params;
        EXPECT_NE(seq, 0u);
    }
    EXPECT_TRUE(fake().Received().empty());
}

TEST_F(RoomRequestTest, RepliesAndTheirResults) {
    Settings()->SetLoginSeq(1);  // requests of this test are current
    struct {
        const char* entry;
        std::string answer;
    } cases[] = {
        // Clear JSON passes decryption unchanged.
        {"{\"plain\":true,\"code\":0,\"data\":[1]}",
         "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":[1]}"},
        // No "code": success, delivered whole.
        {"{\"omit_code\":true,\"message\":\"hi\"}", "{\"ret\":{\"message\":\"hi\"}}"},
        {"{\"json\":{\"ret\":{\"code\":\"0\"},\"x\":1}}", "{\"ret\":{\"code\":\"0\"},\"x\":1}"},
        {"{\"code\":5,\"message\":\"no \\\"such\\\" member\"}",
         KIVO::BuildRetJsonStr(5, "no \"such\" member")},
        {"{\"json\":{\"ret\":{\"code\":\"42\"}}}", KIVO::BuildRetJsonStr(42, "error")},
        {"{\"json\":{\"ret\":{\"code\":6,\"message\":3}}}", KIVO::BuildRetJsonStr(6, "")},
        // An HTML error page: the raw body, newlines dropped, is the message.
        {"{\"raw\":\"<html>\\n<b class=\\\"e\\\">down</b>\\n</html>\"}",
         KIVO::BuildRetJsonStr(-103, "<html><b class=\"e\">down</b></html>")},
        {"{\"json\":{\"data\":{}}}", KIVO::BuildRetJsonStr(-103, "error")},
        {"{\"plain\":true,\"json\":[1,2]}", KIVO::BuildRetJsonStr(-103, "error")},
        {"{\"raw\":\"{\\\"s\\\":\\\"00ff\\\"}\"}", KIVO::BuildRetJsonStr(-103, "{\"s\":\"00ff\"}")},
        // Statuses outside 2xx and a dropped connection are transport errors.
        {"{\"status\":500,\"raw\":\"oops\"}", KIVO::BuildRetJsonStr(-101)},
        {"{\"drop\":true}", KIVO::BuildRetJsonStr(-101)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script("/room/v2/kickout", {c.entry}));
        EXPECT_EQ(Call("/room/kickout", "{}"), c.answer) << c.entry;
    }
    EXPECT_TRUE(resets_.empty());
    EXPECT_TRUE(recorder().Notifications("/base/notify_error").empty());
}

TEST_F(RoomRequestTest, SessionCodesPassTheApplicationErrorRule) {
    Settings()->SetCurrentMeetingType(5);
    ASSERT_TRUE(fake().Script("/room/v2/kickout", {"{\"code\":13,\"message\":\"gone\"}"}));
    // Current request (after the room login): reset, notification, code kept.
    Settings()->SetLoginSeq(1);
    EXPECT_EQ(Call("/room/kickout", "{}"), KIVO::BuildRetJsonStr(13, "gone"));
    EXPECT_EQ(resets_, std::vector<KIVO::RoomModule>{KIVO::RoomModule::LargeRoom});
    ASSERT_TRUE(recorder().WaitForNotification("/base/notify_error"));
    EXPECT_EQ(recorder().Notifications("/base/notify_error")[0],
              "{\"data\":{\"code\":13,\"message\":\"\"}}");

    // A request older than the room login: dropped as -101, message kept.
    recorder().Clear();
    resets_.clear();
    ASSERT_TRUE(fake().Script("/room/v2/kickout", {"{\"code\":1,\"message\":\"old\"}"}));
    Settings()->SetLoginSeq(0xFFFFFFF0u);
    EXPECT_EQ(Call("/room/kickout", "{}"), KIVO::BuildRetJsonStr(-101, "old"));
    EXPECT_TRUE(resets_.empty());
    EXPECT_TRUE(recorder().Notifications("/base/notify_error").empty());
}

// One line per reply at its level, and the session codes' second line.
TEST_F(RoomRequestTest, ReplyLogLinesAndLevels) {
    Settings()->SetLoginSeq(1);
    auto& log = dc_test::LibraryLogCapture::Install();
    const int kInfo = 2;
    const int kError = 4;
    struct {
        const char* entry;
        int level;
        std::string line;
        std::string app_error_line;
    } cases[] = {
        {"{\"code\":0}", kInfo, ", receive content: ", ""},
        {"{\"omit_code\":true}", kInfo, ", receive content: ", ""},
        {"{\"code\":5,\"message\":\"m5\"}", kError, ", json ret code != 0,5(m5), ", ""},
        {"{\"code\":17,\"message\":\"busy\"}", kError, ", json ret code != 0,17(busy), ", ""},
        {"{\"code\":13,\"message\":\"g\"}", kError, ", json ret code != 0,13(g), ",
         ", json ret code = 13 , receive content: "},
        {"{\"code\":20,\"message\":\"g\"}", kError, ", json ret code != 0,20(g), ",
         ", json ret code = 20 , receive content: "},
        {"{\"raw\":\"<html>\"}", kError, ", failed to decrypted : <html>", ""},
        {"{\"json\":{\"data\":{}}}", kError, ", json result invalid: ", ""},
        {"{\"drop\":true}", kError, " or lost buffer", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script("/room/v2/kickout", {c.entry}));
        log.Clear();
        uint32_t seq = 0;
        Call("/room/kickout", "{}", &seq);
        const std::string head =
            "API_Meeting_kickout, uSeq: " + std::to_string(seq) + ", net seq: ";
        const int lines = c.app_error_line.empty() ? 1 : 2;
        EXPECT_EQ(log.Count(head), lines) << c.entry;
        EXPECT_EQ(log.CountAt(c.level, head), lines) << c.entry;
        EXPECT_EQ(log.CountAt(c.level, c.line), 1) << c.entry;
        if (!c.app_error_line.empty()) {
            EXPECT_EQ(log.CountAt(kError, c.app_error_line), 1) << c.entry;
        }
    }
}

// The transport's own errors, fed to the result step as the transport would.
TEST_F(RoomRequestTest, TransportErrorsMapLikeTheConfigurationRequest) {
    struct {
        uint32_t error;
        bool body;
        std::string answer;
    } cases[] = {
        {1200004, false, KIVO::BuildRetJsonStr(-102)},
        {1200008, false, KIVO::BuildRetJsonStr(-102)},
        {1200028, false, KIVO::BuildRetJsonStr(-102)},
        {1200055, false, KIVO::BuildRetJsonStr(-102)},
        {1200056, false, KIVO::BuildRetJsonStr(-102)},
        {1200009, false, KIVO::BuildRetJsonStr(-101)},
        {1101001, false, KIVO::BuildRetJsonStr(-107)},
        {1300404, true, KIVO::BuildRetJsonStr(-101)},
        {0, false, KIVO::BuildRetJsonStr(-101, "error")},
    };
    KIVO::RoomResultSpec spec;
    spec.log_tag = "API_Meeting_kickout";
    for (const auto& c : cases) {
        KIVO::RoomRequest request;
        request.seq = KIVO::GetNextSeq();
        request.api = "/room/kickout";
        auto body = c.body ? std::make_shared<std::string>("{\"ret\":{\"code\":0}}") : nullptr;
        KIVO::HttpReplyCallback reply = KIVO::RoomReplyStep(request, spec);
        reply(7, body, c.error);
        std::vector<std::string> answers = recorder().AnswersOf(request.seq);
        dc_startup::DrainMainTask();
        EXPECT_EQ(recorder().AnswersOf(request.seq), std::vector<std::string>{c.answer}) << c.error;
    }
}

TEST_F(RoomRequestTest, ClosedPortIsANetworkFailure) {
    auto settings = Settings();
    settings->SetHostConfig(0, "http://127.0.0.1:9/", "", "", "http://127.0.0.1");
    EXPECT_EQ(Call("/room/kickout", ""), KIVO::BuildRetJsonStr(-102));
    const std::string host = "http://127.0.0.1:" + std::to_string(fake().port()) + "/";
    settings->SetHostConfig(0, host, host + "check_update", host, "http://127.0.0.1");
}

TEST_F(RoomRequestTest, EachCallIsAnsweredOnceUnderItsRoutedName) {
    std::vector<uint32_t> seqs;
    for (int i = 0; i < 8; ++i)
        seqs.push_back(Impl().GetRouter()->RouteExecute("/room/kickout", "{}"));
    for (uint32_t seq : seqs)
        recorder().AnswersOf(seq, 20000);
    dc_startup::DrainMainTask();
    for (uint32_t seq : seqs) {
        size_t n = 0;
        for (const dc_startup::Message& m : recorder().All()) {
            if (m.seq == seq) {
                ++n;
                EXPECT_EQ(m.api, "/room/kickout");
            }
        }
        EXPECT_EQ(n, 1u) << seq;
    }
    EXPECT_EQ(fake().Received().size(), seqs.size());
}

// The same request over HTTPS, trusting the fake's throw-away authority.
TEST_F(RoomRequestTest, HttpsRoomService) {
    const std::string folder = kivo::testing::MakeTempDirectory("room_tls");
    room_test::RoomFake tls_fake({"--tls", folder});
    ASSERT_TRUE(tls_fake.running()) << tls_fake.error();
    std::ifstream ca(folder + "/ca.pem");
    std::stringstream pem;
    pem << ca.rdbuf();
    ASSERT_EQ(KIVO::CONNECTION::KivoConnectionHttp::GetInstance()->SetRootCertificate(pem.str()),
              0);
    ASSERT_TRUE(tls_fake.Script("/room/v2/kickout", {"{\"code\":0,\"data\":\"tls\"}"}));
    auto settings = Settings();
    const std::string tls_host = "https://127.0.0.1:" + std::to_string(tls_fake.port()) + "/";
    settings->SetHostConfig(0, tls_host, "", "", "http://127.0.0.1");
    EXPECT_EQ(Call("/room/kickout", "{\"k\":1}"),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":\"tls\"}");
    const std::string host = "http://127.0.0.1:" + std::to_string(fake().port()) + "/";
    settings->SetHostConfig(0, host, host + "check_update", host, "http://127.0.0.1");
    EXPECT_EQ(tls_fake.Last().Raw("k"), "1");
}

// Log lines carry the tag and seqs; no token, no ciphertext, no hidden member.
TEST_F(RoomRequestTest, LogLinesKeepSecretsOut) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    Settings()->SetSDKToken("secret-tok-9");
    Settings()->SetLoginSeq(1);
    ASSERT_TRUE(fake().Script(
        "/room/v2/kickout",
        {"{\"code\":0,\"data\":{\"room_token\":\"rt-5\",\"v\":\"seen\"}}",
         "{\"code\":9,\"message\":\"m9\",\"data\":{\"app_signature\":\"sig-7\"}}",
         "{\"raw\":\"<p>room_token: plain-3</p>\"}",
         // An error page that quotes a request: its secret is
         // masked in the result line as in the raw-body line.
         "{\"raw\":\"<html><pre>{\\\"sdk_token\\\": \\\"html-tok-4\\\"}</pre></html>\"}"}));
    uint32_t seq = 0;
    EXPECT_NE(Call("/room/kickout", "{\"password\":\"pw-1\"}", &seq).find("rt-5"),
              std::string::npos);
    Call("/room/kickout", "");
    Call("/room/kickout", "");
    // The caller still receives the page whole.
    EXPECT_NE(Call("/room/kickout", "").find("html-tok-4"), std::string::npos);
    EXPECT_TRUE(log.Contains("RouteCallbck, seq: "));
    EXPECT_TRUE(log.Contains("API_room_kickout, seq: " + std::to_string(seq) +
                             ", api:/room/v2/kickout, content: "));
    EXPECT_TRUE(log.Contains("API_Meeting_kickout, uSeq: " + std::to_string(seq) + ", net seq: "));
    EXPECT_TRUE(log.Contains("seen"));
    EXPECT_TRUE(log.Contains("json ret code != 0,9(m9)"));
    EXPECT_TRUE(log.Contains("failed to decrypted"));
    const std::string cipher_start = "\"s\":\"";
    for (const std::string& line : log.Lines()) {
        for (const char* secret : {"secret-tok-9", "rt-5", "sig-7", "pw-1", "html-tok-4"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(cipher_start), std::string::npos) << line;
    }
    Impl().SetLogger(KIVO::LoggerType::Library, nullptr);
}

const char kAnyReply[] = "{\"code\":0}";

TEST_F(RoomRequestTest, FieldsWithoutNameUserOrRoom) {
    auto settings = Settings();
    // This program never sets a user name (an empty name cannot be set).
    ASSERT_EQ(settings->GetUserName(), "");
    settings->SetUserID(0);
    settings->SetCurrentConferenceID("");
    const std::string def = settings->GetDefUserID();
    ASSERT_TRUE(fake().Script("*", {kAnyReply}));
    for (const char* api : {"/room/over_class", "/room/query_status"}) {
        Call(api, "{}");
        ReceivedRequest sent = fake().Last();
        EXPECT_EQ(sent.Raw("nick_name"), "\"\"") << api;
        EXPECT_EQ(sent.Text("tmp_uid"), def) << api;
        EXPECT_EQ(sent.Raw("uid"), std::to_string(settings->GetUintUserIDNew())) << api;
        EXPECT_EQ(sent.Raw("meeting_id"), "\"\"") << api;
    }
    for (const char* api : {"/room/get", "/room/end", "/room/update"}) {
        Call(api, "");
        EXPECT_EQ(fake().Last().Raw("nick_name"), "\"\"") << api;
    }
    Call("/room/get_assistants", "{}");
    EXPECT_EQ(fake().Last().Raw("room_id"), "0");
    settings->SetCurrentConferenceID("  -12ab");
    Call("/room/get_assistants", "{}");
    EXPECT_EQ(fake().Last().Raw("room_id"), "-12");
    settings->SetCurrentConferenceID("99999999999999999999");
    Call("/room/get_assistants", "{}");
    EXPECT_EQ(fake().Last().Raw("room_id"), "9223372036854775807");
}

// Every call is answered, also while the library is not initialised.
TEST_F(RoomRequestTest, AnsweredAfterUnInit) {
    Impl().UnInit();
    EXPECT_EQ(Call("/room/kickout", "{}"), KIVO::BuildRetJsonStr(-101));
    EXPECT_EQ(Call("/room/quit", ""), KIVO::BuildRetJsonStr(-101));
    EXPECT_EQ(Call("/room/kickout", "{"), KIVO::BuildRetJsonStr(-2));
    EXPECT_NE(Call("/room/get_server_room_id", "").find("\"code\":0"), std::string::npos);
    EXPECT_TRUE(fake().Received().empty());
    room_test::StartLibraryAgainst(fake(), "room_request_again", &recorder());
    ASSERT_TRUE(Impl().IsInited());
    EXPECT_EQ(Call("/room/kickout", "{}"), "{\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
}

// The room family's fetches while the connection centre is not running:
// each is answered once, as a network failure, and nothing is sent.
TEST_F(RoomRequestTest, RoomFamilyFetchesAreAnsweredWhileTheConnectionIsDown) {
    Impl().UnInit();
    const struct {
        const char* api;
        const char* answered;  // the name its answer comes under
    } cases[] = {
        {"/share/get_share_list", "/share/get_share_list"},
        {"/share/get_current_share", "/share/get_current_share"},
        {"/record/start", "/record/start"},
        {"/record/stop", "/record/stop"},
        {"/cloud_disk/get_folder_content", "/cloud_disk/list_folder"},
    };
    for (const auto& c : cases) {
        uint32_t seq = 0;
        EXPECT_EQ(Call(c.api, "{}", &seq), KIVO::BuildRetJsonStr(-101)) << c.api;
        EXPECT_EQ(recorder().ApiOf(seq), c.answered);
    }
    EXPECT_TRUE(fake().Received().empty());
    room_test::StartLibraryAgainst(fake(), "room_family_again", &recorder());
    ASSERT_TRUE(Impl().IsInited());
}

}  // namespace
