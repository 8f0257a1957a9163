// Library start-up and shutdown through "/base/init" and "/base/uninit",
// with every service host on a fake HTTP server on loopback (the first
// preference fetch goes there).
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/push/push_settings.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/tests/dc_startup_support.h"
#include "testing/fake_service.h"

namespace {

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

const char kInitTail[] = "\"},\"ret\":{\"code\":0,\"message\":\"succeed\"}}";
const char kInitHead[] = "{\"data\":{\"default_user_id\":\"";

class StartupTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        cache_ = kivo::testing::MakeTempDirectory("startup_cache");
        setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
        data_ = kivo::testing::MakeTempDirectory("startup_data") + "/";
        fake_ = new kivo::testing::FakeService("http_fake");
        ASSERT_TRUE(fake_->running()) << fake_->error();
        dc_startup::UseLoopbackBuiltins(fake_->port());
        KIVO::PushSettings push;
        push.port = 9;  // closed on loopback: the push channel never gets far
        Impl().SetPushSettings(push);
    }
    static void TearDownTestSuite() {
        Impl().UnInit();
        delete fake_;
        fake_ = nullptr;
    }

    uint32_t Init(const std::string& log = "") {
        return Impl().GetRouter()->RouteExecute("/base/init",
                                                dc_startup::InitParams(fake_->port(), data_, log));
    }
    // Each test may run in a process of its own.
    void EnsureInited() {
        if (!Impl().IsInited()) {
            ASSERT_TRUE(IsInitAnswer(recorder_.AnswerOf(Init())));
        }
    }
    static bool IsInitAnswer(const std::string& json) {
        return json.rfind(kInitHead, 0) == 0 &&
               json.size() > sizeof(kInitHead) + sizeof(kInitTail) &&
               json.compare(json.size() - (sizeof(kInitTail) - 1), std::string::npos, kInitTail) ==
                   0;
    }

    static std::string cache_;
    static std::string data_;
    static kivo::testing::FakeService* fake_;
    dc_startup::RouterRecorder recorder_;
};

std::string StartupTest::cache_;
std::string StartupTest::data_;
kivo::testing::FakeService* StartupTest::fake_ = nullptr;

TEST_F(StartupTest, UnusableLogFolderAnswersLogPathInvalid) {
    Impl().UnInit();
    uint32_t seq = Init("{\"folder\":\"/dev/null/logs\"}");
    EXPECT_EQ(recorder_.AnswerOf(seq), "{\"ret\":{\"code\":-2,\"message\":\"log path invalid\"}}");
    dc_startup::DrainMainTask();
    EXPECT_FALSE(Impl().IsInited());
}

TEST_F(StartupTest, SecondInitBeforeTheFirstJobIsRefused) {
    Impl().UnInit();
    // Hold the main task so both calls are queued before either job runs.
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false;
    Impl().PostToMainTask([&] {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return release; });
    });
    uint32_t first = Init();
    uint32_t second = Init();
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        cv.notify_all();
    }
    std::string answer = recorder_.AnswerOf(first);
    EXPECT_TRUE(IsInitAnswer(answer)) << answer;
    EXPECT_EQ(recorder_.AnswerOf(second), KIVO::BuildRetJsonStr(-2));
    EXPECT_TRUE(Impl().IsInited());
    // The preference announcement follows the answer: after every try
    // (the fake has no preference document) of both URLs, which on a busy
    // machine takes more than the usual ten seconds.
    ASSERT_TRUE(recorder_.WaitForNotification("/base/notify_preference", 1, 60000));
    std::vector<dc_startup::Message> all = recorder_.All();
    size_t answer_at = all.size(), notify_at = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].seq == first)
            answer_at = i;
        if (all[i].seq == 0 && all[i].api == "/base/notify_preference" && notify_at == all.size())
            notify_at = i;
    }
    EXPECT_LT(answer_at, notify_at);
    EXPECT_NE(fake_->Call("{\"cmd\":\"requests\"}").find("/apppref_v2/"), std::string::npos);
    // "log" absent: the default log folder of the platform layer.
    // The rotating sets number their files.
    EXPECT_TRUE(FileExists(cache_ + "/KivoLogs/kivohalladclog1.txt"));
    EXPECT_TRUE(FileExists(cache_ + "/KivoLogs/kivoapplog1.txt"));
    EXPECT_FALSE(Impl().GetDeviceIdText().empty());
}

TEST_F(StartupTest, InitWhileInitialisedWarns) {
    EnsureInited();
    uint32_t seq = Init();
    EXPECT_EQ(recorder_.AnswerOf(seq), KIVO::BuildRetJsonStr(0, "warn: already inited!"));
}

TEST_F(StartupTest, UnInitThenInitAgainKeepsTheDeviceId) {
    EnsureInited();
    const std::string device_id = Impl().GetDeviceIdText();
    uint32_t seq = Impl().GetRouter()->RouteExecute("/base/uninit", "");
    EXPECT_EQ(recorder_.AnswerOf(seq), KIVO::BuildRetJsonStr(0));
    EXPECT_FALSE(Impl().IsInited());
    // Not initialised: returns at once.
    Impl().UnInit();

    recorder_.Clear();
    seq = Init();
    std::string answer = recorder_.AnswerOf(seq);
    EXPECT_TRUE(IsInitAnswer(answer)) << answer;
    EXPECT_EQ(Impl().GetDeviceIdText(), device_id);
    // Modules still answer.
    uint32_t probe = Impl().GetRouter()->RouteExecute("/base/test_build_control", "{}");
    EXPECT_EQ(recorder_.AnswersOf(probe).size(), 1u);

    // UnInit from a host thread returns once the uninit job has run.
    Impl().UnInit();
    EXPECT_FALSE(Impl().IsInited());
    seq = Init();
    EXPECT_TRUE(IsInitAnswer(recorder_.AnswerOf(seq)));
}

// The first-instance flag is the caller's "pc" member when given, else true.
TEST_F(StartupTest, FirstInstanceFlagDefaultsToTrue) {
    const struct {
        const char* pc;  // "" leaves "pc" out
        bool first;
    } cases[] = {
        {"{\"app_first_instance\":false}", false},
        {"", true},
        {"{\"app_first_instance\":false}", false},
        {"{}", true},
        {"{\"app_first_instance\":true}", true},
    };
    for (const auto& c : cases) {
        Impl().UnInit();
        std::string params = dc_startup::InitParams(fake_->port(), data_, "");
        if (*c.pc)
            params.insert(params.size() - 1, std::string(",\"pc\":") + c.pc);
        const uint32_t seq = Impl().GetRouter()->RouteExecute("/base/init", params);
        ASSERT_TRUE(IsInitAnswer(recorder_.AnswerOf(seq))) << c.pc;
        EXPECT_EQ(Impl().IsFirstAppInstance(), c.first) << c.pc;
    }
}

TEST_F(StartupTest, BadInitRecordAnswersMinus2AndStaysDown) {
    Impl().UnInit();
    uint32_t seq = Impl().GetRouter()->RouteExecute(
        "/base/init", "{\"app_version\":\"x.y\",\"data_folder\":\"" + data_ + "\"}");
    EXPECT_EQ(recorder_.AnswerOf(seq), KIVO::BuildRetJsonStr(-2));
    EXPECT_FALSE(Impl().IsInited());
}

}  // namespace
