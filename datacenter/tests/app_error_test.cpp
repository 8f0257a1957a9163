// The application-error rule, the room-service reset, the configuration
// reply rule and the HTTP helpers of the library singleton.
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/apperror/kivo_config_reply.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dc_startup_support.h"

namespace {

using KIVO::RoomModule;

// The rule runs inside the library singleton, so login seq, meeting type and hooks outlive a test.
// A test therefore sets its own state through Apply and reads back two effects: the modules in
// resets_ and the notifications in recorder_.
class AppErrorRuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KIVO::RoomServiceHooks hooks;
        // The hook captures this fixture, so it must not stay installed once the fixture is gone;
        // TearDown swaps in empty hooks for that reason.
        hooks.reset = [this](RoomModule module) { resets_.push_back(module); };
        KIVO::SetRoomServiceHooks(hooks);
    }
    void TearDown() override { KIVO::SetRoomServiceHooks({}); }

    // Returns the code as the rule leaves it: NotifyAppErrorCallback may rewrite its argument. The
    // settings must be stored before that call, because the rule judges the seq against them. For
    // example Apply(100, 1, 99, 19) yields the stale code, while Apply(100, 1, 101, 19) yields 19.
    int Apply(uint32_t login_seq, int meeting_type, uint32_t seq, int code) {
        auto settings = Impl().GetSettings();
        settings->SetLoginSeq(login_seq);
        settings->SetCurrentMeetingType(meeting_type);
        Impl().NotifyAppErrorCallback(seq, code, "");
        return code;
    }
    static KIVO::KivoHallaDCImpl& Impl() { return KIVO::KivoHallaDCImpl::Instance(); }

    dc_startup::RouterRecorder recorder_;
    std::vector<RoomModule> resets_;
};

// With login seq 100, an error of request 99 belongs to an earlier session. Login seq 0 makes
// these codes stale whatever the seq is: 500 is greater than 0, yet {0, 500, 19} is dropped as
// well.
TEST_F(AppErrorRuleTest, StaleSessionErrorsAreDroppedAsMinus101) {
    struct {
        uint32_t login_seq;
        uint32_t seq;
        int code;
    } cases[] = {
        {100, 99, 19}, {100, 99, 1}, {100, 99, 20}, {100, 99, 21}, {0, 5, 1}, {0, 500, 19},
    };
    for (const auto& c : cases) {
        // Both records are emptied per row, so a reset or notification can be blamed on the row
        // that caused it.
        resets_.clear();
        recorder_.Clear();
        EXPECT_EQ(Apply(c.login_seq, 1, c.seq, c.code), KIVO::kAppErrorStaleCode)
            << c.login_seq << "/" << c.seq << "/" << c.code;
        EXPECT_TRUE(resets_.empty());
        EXPECT_TRUE(recorder_.Notifications("/base/notify_error").empty());
    }
}

TEST_F(AppErrorRuleTest, LiveErrorsResetTheMeetingModuleAndNotify) {
    EXPECT_EQ(Apply(100, 1, 101, 19), 19);
    ASSERT_EQ(resets_, std::vector<RoomModule>{RoomModule::MeetingRoom});
    std::vector<std::string> notes = recorder_.Notifications("/base/notify_error");
    ASSERT_EQ(notes.size(), 1u);
    // Apply passes an empty message, which must still appear as an empty member and not be left
    // out.
    EXPECT_EQ(notes[0], "{\"data\":{\"code\":19,\"message\":\"\"}}");
}

// These three codes skip the stale check. Login seq 0 would turn 1 or 19 into the stale code, but
// 13, 14 and 15 come back unchanged and reset the module of meeting type 3.
TEST_F(AppErrorRuleTest, CodesThirteenToFifteenAlwaysReset) {
    for (int code : {13, 14, 15}) {
        resets_.clear();
        EXPECT_EQ(Apply(0, 3, 7, code), code);
        EXPECT_EQ(resets_, std::vector<RoomModule>{RoomModule::Edu1v1Room});
    }
    // Equal seqs are not older than the login.
    resets_.clear();
    // Code 1 is used because it can go stale, unlike 13 to 15; seq 100 against login 100 therefore
    // shows that the comparison is strict.
    EXPECT_EQ(Apply(100, 2, 100, 1), 1);
    EXPECT_EQ(resets_, std::vector<RoomModule>{RoomModule::Live});
}

// Types 1 and 4 share the meeting room module, and a type outside 1 to 5 selects no module at all.
// Code 15 with seq 2 after login 1 is live, so the type is the one thing that varies between rows.
TEST_F(AppErrorRuleTest, MeetingTypeChoosesTheModule) {
    struct {
        int type;
        std::vector<RoomModule> reset;
    } cases[] = {
        {1, {RoomModule::MeetingRoom}},
        {2, {RoomModule::Live}},
        {3, {RoomModule::Edu1v1Room}},
        {4, {RoomModule::MeetingRoom}},
        {5, {RoomModule::LargeRoom}},
        {0, {}},
        {-1, {}},
        {6, {}},
    };
    for (const auto& c : cases) {
        resets_.clear();
        recorder_.Clear();
        EXPECT_EQ(Apply(1, c.type, 2, 15), 15);
        EXPECT_EQ(resets_, c.reset) << "type " << c.type;
        // Still told when nothing was reset.
        EXPECT_EQ(recorder_.Notifications("/base/notify_error").size(), 1u) << c.type;
    }
}

// The refused values sit right beside the accepted ones, such as 12 and 16 around 13 to 15, or 22
// after 21, so a range widened by one is caught. 10013 checks that a longer code ending in 13 is
// not mistaken for 13.
TEST(AppErrorCodes, OnlyTheSessionCodesCount) {
    for (int code : {1, 13, 14, 15, 19, 20, 21})
        EXPECT_TRUE(KIVO::IsAppErrorCode(code)) << code;
    for (int code : {-1, 0, 2, 12, 16, 17, 22, 10013})
        EXPECT_FALSE(KIVO::IsAppErrorCode(code)) << code;
    // Neither code can go stale: -1 is not an application error, and 13 is one but is exempt from
    // the login comparison.
    EXPECT_FALSE(KIVO::IsStaleAppError(0, 1, -1));
    EXPECT_FALSE(KIVO::IsStaleAppError(0, 1, 13));
}

// Feeds one reply to ConfigReplyAnswer; a null body stands for a reply without a buffer. The
// callback takes the place of the application-error rule and stores the code it was given in
// rule_calls, if the caller wants it.
std::string Answer(uint32_t error, const char* body, std::vector<int>* rule_calls = nullptr) {
    std::shared_ptr<std::string> shared = body ? std::make_shared<std::string>(body) : nullptr;
    return KIVO::ConfigReplyAnswer(7, 70, error, shared, [rule_calls](uint32_t seq, int& code) {
        EXPECT_EQ(seq, 7u);
        if (rule_calls)
            rule_calls->push_back(code);
        // Overwriting the code by reference shows that the answer is built after the rule has run:
        // a reply with code 19 must be answered as -101.
        code = -101;
    });
}

// The transport error is judged before the body, so {1200028, "x"} gives -102 and not the -103 of
// unreadable text. Without an error, a missing body is -101, while text that is not JSON, or has
// no "ret" object, is -103.
TEST(ConfigReply, TransportAndBodyFailures) {
    struct {
        uint32_t error;
        const char* body;
        int code;
    } cases[] = {
        {1200004, nullptr, -102}, {1200008, nullptr, -102}, {1200028, "x", -102},
        {1200055, nullptr, -102}, {1200056, nullptr, -102}, {1200009, nullptr, -101},
        {1200003, nullptr, -101}, {1101001, nullptr, -107}, {1300404, nullptr, -101},
        {0, nullptr, -101},       {0, "not json", -103},    {0, "{\"data\":1}", -103},
        {0, "[1,2]", -103},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(c.error, c.body), KIVO::BuildRetJsonStr(c.code)) << c.error;
}

// Accepted replies are passed on whole but written anew: the spaces around "ret" vanish, while the
// text "10013" keeps its quotes. A missing code is accepted too. Other codes, such as 5 or -1,
// discard the body and answer with the code alone.
TEST(ConfigReply, ServiceCodes) {
    EXPECT_EQ(Answer(0, "{\"ret\":{\"code\":22},\"data\":{\"a\":1}}"),
              "{\"ret\":{\"code\":22},\"data\":{\"a\":1}}");
    EXPECT_EQ(Answer(0, "{\"ret\":{}}"), "{\"ret\":{}}");
    EXPECT_EQ(Answer(0, "{ \"ret\" : { \"code\" : \"10013\" } }"),
              "{\"ret\":{\"code\":\"10013\"}}");
    EXPECT_EQ(Answer(0, "{\"ret\":{\"code\":5}}"), KIVO::BuildRetJsonStr(5));
    EXPECT_EQ(Answer(0, "{\"ret\":{\"code\":-1}}"), KIVO::BuildRetJsonStr(-1));
    std::vector<int> rule_calls;
    EXPECT_EQ(Answer(0, "{\"ret\":{\"code\":19}}", &rule_calls), KIVO::BuildRetJsonStr(-101));
    EXPECT_EQ(rule_calls, std::vector<int>{19});
}

// The last argument is the attempt count: 5 may be retried, 6 may not. Without a connection even
// count 0 is refused.
TEST(HttpHelpers, RetryOnlyWhileConnectedAndBelowSix) {
    auto& impl = KIVO::KivoHallaDCImpl::Instance();
    impl.GetSettings()->SetNetworkConnected(true);
    EXPECT_TRUE(impl.HandleHttpRequestError("u", "1.2.3.4", 80, 1, 7, 5));
    EXPECT_FALSE(impl.HandleHttpRequestError("u", "1.2.3.4", 80, 1, 7, 6));
    impl.GetSettings()->SetNetworkConnected(false);
    EXPECT_FALSE(impl.HandleHttpRequestError("u", "1.2.3.4", 80, 1, 7, 0));
    // The settings are shared by the whole process, so the connected state is put back for later
    // tests.
    impl.GetSettings()->SetNetworkConnected(true);
}

// The header's GMT time must not be read as local time. In Tokyo, nine hours ahead, that mistake
// would give 784854751, which is 32400 seconds too small.
TEST(HttpHelpers, HeaderDateIsUtcInEveryZone) {
    auto& impl = KIVO::KivoHallaDCImpl::Instance();
    auto header = [](const std::string& text) { return std::make_shared<std::string>(text); };
    const std::string good = "HTTP/1.1 200 OK\r\nDate: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\n";
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ at once, so each pass really runs in its
        // zone.
        tzset();
        EXPECT_EQ(impl.GetTimeFromHttpHeader(header(good)), 784887151) << zone;
    }
    // TZ belongs to the process, and the last zone of the loop would otherwise carry over into
    // later tests.
    unsetenv("TZ");
    tzset();
    // Zero means that no time was read. The four cases lack, in turn, the space after "Date:", the
    // GMT suffix, the line end and the header itself.
    EXPECT_EQ(impl.GetTimeFromHttpHeader(header("Date:Tue, 15 Nov 1994 08:12:31 GMT\r\n")), 0);
    EXPECT_EQ(impl.GetTimeFromHttpHeader(header("Date: Tue, 15 Nov 1994 08:12:31 CET\r\n")), 0);
    EXPECT_EQ(impl.GetTimeFromHttpHeader(header("Date: Tue, 15 Nov 1994 08:12:31 GMT")), 0);
    EXPECT_EQ(impl.GetTimeFromHttpHeader(nullptr), 0);
}

}  // namespace
