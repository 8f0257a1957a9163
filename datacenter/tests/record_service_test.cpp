// The "/record" module against the fake room service: its common fields,
// the "streams" member, the answers and the unlogged body.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/record/kivo_halla_record.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::ReceivedRequest;

class RecordTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        Identity identity;
        identity.conference = "987";
        identity.meeting_type = 2;
        SetIdentity(identity);
        Settings()->SetSDKToken("");
        RecordResets();
    }
};

TEST_F(RecordTest, StartSendsTheRecordingFieldsAndAnswersTheReplyWhole) {
    ASSERT_TRUE(fake().Script("/record/start", {"{\"code\":0,\"data\":{\"task\":\"t1\"}}"}));
    uint32_t seq = 0;
    EXPECT_EQ(Call("/record/start", "{\"mode\":2,\"streams\":\"s1,s2\"}", &seq),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"task\":\"t1\"}}");
    EXPECT_EQ(recorder().ApiOf(seq), "/record/start");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, "/record/start");
    // The caller's "streams", then the same text among the library's fields.
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"mode", "streams", "app_id", "common_data",
                                                   "device_id", "pid", "room_id", "secret_id",
                                                   "streams", "uid", "verify_type"}));
    EXPECT_EQ(sent.Text("streams", 0), "s1,s2");
    EXPECT_EQ(sent.Text("streams", 1), "s1,s2");
    EXPECT_EQ(sent.Raw("room_id"), "987");
    EXPECT_EQ(sent.Raw("verify_type"), "4");
    EXPECT_EQ(sent.Raw("uid"), "1234");
    EXPECT_EQ(sent.Raw("mode"), "2");
    EXPECT_EQ(static_cast<unsigned>(sent.Value("common_data")["seq"]), seq);
}

TEST_F(RecordTest, StreamsOfAnotherTypeStayAsSentAndEmptyParametersSendEmptyStreams) {
    Call("/record/stop", "{\"streams\":[\"a\",\"b\"]}");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, "/record/stop");
    EXPECT_EQ(sent.Count("streams"), 2u);
    EXPECT_EQ(sent.Raw("streams", 0), "[\"a\",\"b\"]");
    EXPECT_EQ(sent.Raw("streams", 1), "\"\"");

    Call("/record/stop", "");
    sent = fake().Last();
    EXPECT_EQ(sent.Raw("streams"), "\"\"");
    EXPECT_FALSE(sent.Has("meeting_id"));
}

TEST_F(RecordTest, RoomIdIsTheConferenceIdsLeadingNumber) {
    const struct {
        const char* conference;
        const char* room_id;
    } cases[] = {
        {"987", "987"},
        {"12ab", "12"},
        {"abc", "0"},
        {"", "0"},
        {" 5", "0"},
        {"-5", "0"},
        {"18446744073709551615", "18446744073709551615"},
    };
    for (const auto& c : cases) {
        Settings()->SetCurrentConferenceID(c.conference);
        Call("/record/start", "{}");
        EXPECT_EQ(fake().Last().Raw("room_id"), c.room_id) << c.conference;
    }
}

TEST_F(RecordTest, TheSettingsTokenIsAlwaysSentAndTheBodyIsNotLogged) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    Settings()->SetSDKToken("rec-tok-1");
    Call("/record/start", "{\"sdk_token\":\"own\",\"marker\":\"rec-body-marker\"}");
    ReceivedRequest sent = fake().Last();
    EXPECT_EQ(sent.Count("sdk_token"), 2u);
    EXPECT_EQ(sent.Text("sdk_token", 0), "own");
    EXPECT_EQ(sent.Text("sdk_token", 1), "rec-tok-1");
    EXPECT_EQ(sent.Text("marker"), "rec-body-marker");
    // The router logs the call's parameters; no line shows the built body.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("\"rec-body-marker\",\"app_id\""), std::string::npos) << line;
    EXPECT_FALSE(log.Contains("rec-tok-1"));
}

TEST_F(RecordTest, FailuresAreAnsweredUnderTheNameAsCalled) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    ASSERT_TRUE(fake().Script("/record/stop", {"{\"code\":30001,\"message\":\"not recording\"}"}));
    uint32_t seq = 0;
    EXPECT_EQ(Call("/record/stop", "{}", &seq), KIVO::BuildRetJsonStr(30001, "not recording"));
    EXPECT_EQ(recorder().ApiOf(seq), "/record/stop");
    EXPECT_TRUE(log.Contains("Record_stop, uSeq: " + std::to_string(seq) + ", net seq: "));

    fake().Reset();
    for (const char* params : {"{", "[]"}) {
        EXPECT_EQ(Call("/record/start", params, &seq), KIVO::BuildRetJsonStr(-2)) << params;
        EXPECT_EQ(recorder().ApiOf(seq), "/record/start");
    }
    EXPECT_TRUE(fake().Received().empty());
}

}  // namespace
