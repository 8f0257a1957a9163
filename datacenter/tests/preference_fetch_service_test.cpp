// The preference fetch and the update check: their retry, scheme and code
// rules through a recording transport, and one round each through the
// connection centre against the fake HTTP server.
#include "datacenter/kernel/preference/kivo_halla_preference_fetch.h"
#include "datacenter/kernel/preference/kivo_halla_update_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "datacenter/tests/dcs_test_support.h"
#include "testing/fake_service.h"

namespace {

using KIVO::KivoHallaPreferenceFetch;
using KIVO::KivoHallaUpdateCheck;

KIVO::tagInitParam Param(const std::string& folder) {
    KIVO::tagInitParam p;
    p.strAppVersion = "1.0.0";
    p.strAppDataFolder = folder;
    p.nClientMode = 1;
    return p;
}

struct Answer {
    uint32_t error;
    std::string body;  // "<none>" for no body
};

// Records every request and answers from a script on the main task.
class ScriptedTransport {
  public:
    ScriptedTransport(dcs_test::TaskThread& main) : main_(main) {}
    void Script(std::vector<Answer> answers) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_ = std::move(answers);
    }
    void Get(const std::string& url, KIVO::HttpGetReplyCallback reply) {
        const Answer a = Take(url);
        if (a.body == "<held>") {  // no reply until ReplyHeld
            std::lock_guard<std::mutex> lock(mutex_);
            held_.push_back(std::move(reply));
            return;
        }
        main_.runner()->post_job([reply, a] { reply(1, nullptr, BodyOf(a), a.error); },
                                 main_.task());
    }
    // Answers the index-th request that was held.
    void ReplyHeld(size_t index, const Answer& a) {
        KIVO::HttpGetReplyCallback reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reply = held_.at(index);
        }
        main_.runner()->post_job([reply, a] { reply(1, nullptr, BodyOf(a), a.error); },
                                 main_.task());
    }
    void Post(const std::string& url, const kivo::strutf8& body, KIVO::HttpReplyCallback reply) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.emplace_back(body.c_str(), body.size());
        }
        const Answer a = Take(url);
        main_.runner()->post_job([reply, a] { reply(1, BodyOf(a), a.error); }, main_.task());
    }
    std::vector<std::string> Urls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return urls_;
    }
    std::vector<std::string> Bodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }

  private:
    static std::shared_ptr<std::string> BodyOf(const Answer& a) {
        return a.body == "<none>" ? nullptr : std::make_shared<std::string>(a.body);
    }
    Answer Take(const std::string& url) {
        std::lock_guard<std::mutex> lock(mutex_);
        urls_.push_back(url);
        if (answers_.empty())
            return {1200007, "<none>"};
        Answer a = answers_.front();
        if (answers_.size() > 1)
            answers_.erase(answers_.begin());
        return a;
    }
    dcs_test::TaskThread& main_;
    std::mutex mutex_;
    std::vector<Answer> answers_;
    std::vector<std::string> urls_;
    std::vector<std::string> bodies_;
    std::vector<KIVO::HttpGetReplyCallback> held_;
};

class PreferenceFetchTest : public ::testing::Test {
  protected:
    PreferenceFetchTest() : main_("dcs_mt"), transport_(main_) {}
    void SetUp() override {
        settings_ = std::make_shared<KIVO::KivoHallaSettings>();
        ASSERT_TRUE(settings_->Init(Param(dir_.path())));
        KIVO::KivoPreferenceFetchEnv env;
        env.is_inited = [this] { return inited_.load(); };
        env.settings = settings_;
        env.http_get = [this](const std::string& url, KIVO::HttpGetReplyCallback reply) {
            transport_.Get(url, std::move(reply));
        };
        env.route_notify = [this](const std::string& name, const std::string& json) {
            std::lock_guard<std::mutex> lock(mutex_);
            notes_.push_back(name + " " + json);
        };
        env.next_seq = [this] { return next_seq_++; };
        env.runner = main_.runner();
        env.main_task = main_.task();
        env.on_refetch_queued = [this](int64_t delay) {
            std::lock_guard<std::mutex> lock(mutex_);
            delays_.push_back(delay);
        };
        fetch_ = std::make_unique<KivoHallaPreferenceFetch>(env);
    }
    void TearDown() override {
        main_.Drain();
        fetch_.reset();
    }
    void SetPreferenceUrl(const std::string& url) {
        ASSERT_TRUE(settings_->ParsePreference("{\"host\":{\"pref\":\"" + url + "\"}}"));
    }
    std::string Document(const std::string& plain) {
        kivo::strutf8 framed;
        settings_->GetLocalStorage()->EncryptContent(kivo::strutf8(plain.c_str()), framed, true);
        return std::string(framed.c_str(), framed.size());
    }
    bool WaitNotes(size_t n) {
        return dcs_test::WaitFor([&] {
            std::lock_guard<std::mutex> lock(mutex_);
            return notes_.size() >= n;
        });
    }
    std::vector<std::string> Notes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return notes_;
    }
    std::vector<int64_t> Delays() {
        std::lock_guard<std::mutex> lock(mutex_);
        return delays_;
    }

    dcs_test::TempDir dir_;
    dcs_test::TaskThread main_;
    ScriptedTransport transport_;
    std::shared_ptr<KIVO::KivoHallaSettings> settings_;
    std::unique_ptr<KivoHallaPreferenceFetch> fetch_;
    std::atomic<bool> inited_{true};
    std::atomic<uint32_t> next_seq_{7};
    std::mutex mutex_;
    std::vector<std::string> notes_;
    std::vector<int64_t> delays_;
};

TEST_F(PreferenceFetchTest, HttpsStaysHttpsAndNetworkFailureKeepsTheStoredDocument) {
    SetPreferenceUrl("https://pref.example/apppref_v2/a/2/pref");
    const std::string stored = settings_->GetPreferenceCont();
    transport_.Script({{1200028, "<none>"}});
    EXPECT_EQ(fetch_->FetchPreferenceData(), 7u);
    ASSERT_TRUE(WaitNotes(1));
    const auto urls = transport_.Urls();
    ASSERT_EQ(urls.size(), 2u);
    for (const std::string& url : urls)
        EXPECT_EQ(url.rfind("https://pref.example/apppref_v2/a/2/pref?kivotoken=", 0), 0u) << url;
    EXPECT_EQ(Notes()[0], "/base/notify_preference {\"data\":" + stored + "}");
    EXPECT_EQ(Delays(), std::vector<int64_t>{600000});
}

TEST_F(PreferenceFetchTest, HttpIsUpgradedOnTheSecondTryAndSecondSuccessWins) {
    SetPreferenceUrl("http://pref.example/p");
    transport_.Script({{1300500, "<none>"}, {0, Document("{\"req_freq\":99}")}});
    EXPECT_NE(fetch_->FetchPreferenceData(), 0u);
    ASSERT_TRUE(WaitNotes(1));
    main_.Drain();
    const auto urls = transport_.Urls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].rfind("http://pref.example/p?kivotoken=", 0), 0u);
    EXPECT_EQ(urls[1].rfind("https://pref.example/p?kivotoken=", 0), 0u);
    EXPECT_EQ(Notes(),
              std::vector<std::string>{"/base/notify_preference {\"data\":{\"req_freq\":99}}"});
    EXPECT_EQ(Delays(), std::vector<int64_t>{172800000});
    EXPECT_EQ(settings_->GetRequestFrequence(), 99u);
}

TEST_F(PreferenceFetchTest, RefusalsAndCodes) {
    inited_ = false;
    EXPECT_EQ(fetch_->FetchPreferenceData(), 0u);
    inited_ = true;

    // No URL and no stored content: -100 at once with "ret".
    auto bare = std::make_shared<KIVO::KivoHallaSettings>();
    KIVO::KivoPreferenceFetchEnv env;
    env.is_inited = [] { return true; };
    env.settings = bare;
    std::string note;
    env.route_notify = [&](const std::string&, const std::string& json) { note = json; };
    KivoHallaPreferenceFetch fetch(env);
    fetch.FetchPreferenceData();
    EXPECT_EQ(note, "{\"data\":\"\",\"ret\":{\"code\":-100,\"message\":\"respon lost params\"}}");

    // A body that does not decrypt is -103; a reply while idle is dropped.
    SetPreferenceUrl("https://pref.example/p");
    transport_.Script({{0, "garbage"}});
    // Both calls in one main-task job: the first fetch is surely still in flight.
    main_.runner()->sync_job(
        [&] {
            EXPECT_NE(fetch_->FetchPreferenceData(), 0u);
            EXPECT_EQ(fetch_->FetchPreferenceData(), 0u);
        },
        main_.task());
    ASSERT_TRUE(WaitNotes(1));
    main_.Drain();
    EXPECT_EQ(transport_.Urls().size(), 2u);
    fetch_->OnRespPreferenceData(nullptr, 0, 0);
    main_.Drain();
    EXPECT_EQ(Notes().size(), 1u);

    EXPECT_EQ(KivoHallaPreferenceFetch::CodeOfError(1200004), -102);
    EXPECT_EQ(KivoHallaPreferenceFetch::CodeOfError(1200056), -102);
    EXPECT_EQ(KivoHallaPreferenceFetch::CodeOfError(1200009), -101);
    EXPECT_EQ(KivoHallaPreferenceFetch::CodeOfError(1300404), -101);
    EXPECT_EQ(KivoHallaPreferenceFetch::TryUrl("ftp://x", 1, 5), "ftp://x?kivotoken=5");
    EXPECT_EQ(KivoHallaPreferenceFetch::TryUrl("https-http://x", 1, 5).substr(0, 5), "https");
}

// Stopping the connection centre drops a request without a reply: the uninit
// forgets that fetch, so the next init fetches again, and a reply of the
// forgotten fetch that still comes is dropped.
TEST_F(PreferenceFetchTest, AFetchDroppedByTheShutdownDoesNotBlockTheNextOne) {
    SetPreferenceUrl("https://pref.example/p");
    transport_.Script({{0, "<held>"}});
    ASSERT_NE(fetch_->FetchPreferenceData(), 0u);
    ASSERT_TRUE(dcs_test::WaitFor([&] { return transport_.Urls().size() == 1; }));
    EXPECT_EQ(fetch_->FetchPreferenceData(), 0u);  // still in flight
    main_.runner()->sync_job([&] { fetch_->ForgetFetchInFlight(); }, main_.task());

    ASSERT_NE(fetch_->FetchPreferenceData(), 0u);
    ASSERT_TRUE(dcs_test::WaitFor([&] { return transport_.Urls().size() == 2; }));
    // The forgotten fetch's reply, while the new one is in flight: dropped.
    transport_.ReplyHeld(0, {0, Document("{\"req_freq\":77}")});
    main_.Drain();
    EXPECT_TRUE(Notes().empty());
    transport_.ReplyHeld(1, {0, Document("{\"req_freq\":88}")});
    ASSERT_TRUE(WaitNotes(1));
    main_.Drain();
    EXPECT_EQ(Notes().size(), 1u);
    EXPECT_EQ(settings_->GetRequestFrequence(), 88u);
}

TEST_F(PreferenceFetchTest, OnlyTheNewestQueuedRefetchRuns) {
    std::atomic<int> attempts{0}, fetches{0};
    KIVO::KivoPreferenceFetchEnv env;
    // The first fetch is allowed, every later one refused: one cycle ends
    // after two attempts, a stacked second cycle would make a third.
    env.is_inited = [&] { return attempts++ == 0; };
    env.settings = std::make_shared<KIVO::KivoHallaSettings>();  // no URL: -100 at once
    env.next_seq = [&] { return static_cast<uint32_t>(++fetches); };
    env.runner = main_.runner();
    env.main_task = main_.task();
    env.refetch_after_failure_ms = 20;
    KivoHallaPreferenceFetch fetch(env);
    // Two announcements, as after an UnInit/Init cycle: two re-fetches queued.
    main_.runner()->sync_job(
        [&] {
            fetch.NotifyPreferenceCallback(-101);
            fetch.NotifyPreferenceCallback(-101);
        },
        main_.task());
    ASSERT_TRUE(dcs_test::WaitFor([&] { return attempts.load() >= 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    main_.Drain();
    EXPECT_EQ(attempts.load(), 2);
    EXPECT_EQ(fetches.load(), 1);
}

TEST_F(PreferenceFetchTest, ThroughTheConnectionCentreAgainstTheFake) {
    kivo::testing::FakeService fake("http_fake");
    ASSERT_TRUE(fake.running()) << fake.error();
    const std::string body = Document("{\"pref\":{\"control_bit\":6}}");
    const std::string b64 = KIVO::UTILS::KivoBase64Encode(body.data(), body.size());
    fake.Call(
        "{\"cmd\":\"route\",\"path\":\"/apppref_v2/a/2/pref\",\"behaviour\":{\"status\":200,"
        "\"body_b64\":\"" +
        b64 + "\"}}");
    KIVO::HallaConnectionCenter center;
    center.SetSettings(settings_);
    center.SetReplyTask(main_.runner(), main_.task());
    ASSERT_TRUE(center.Init());
    KIVO::KivoPreferenceFetchEnv env;
    env.is_inited = [] { return true; };
    env.settings = settings_;
    env.http_get = [&](const std::string& url, KIVO::HttpGetReplyCallback reply) {
        center.HttpDirectGet(url, std::move(reply));
    };
    std::atomic<bool> noted{false};
    env.route_notify = [&](const std::string&, const std::string&) { noted = true; };
    env.next_seq = [] { return 3u; };
    env.runner = main_.runner();
    env.main_task = main_.task();
    KivoHallaPreferenceFetch fetch(env);
    SetPreferenceUrl("http://127.0.0.1:" + std::to_string(fake.port()) + "/apppref_v2/a/2/pref");
    main_.runner()->sync_job([&] { EXPECT_EQ(fetch.FetchPreferenceData(), 3u); }, main_.task());
    ASSERT_TRUE(dcs_test::WaitFor([&] { return noted.load(); }, 30000));
    main_.Drain();
    EXPECT_TRUE(settings_->TestControlBit(6));
    center.UnInit();
}

class UpdateCheckTest : public ::testing::Test {
  protected:
    UpdateCheckTest() : main_("dcs_mt"), transport_(main_) {}
    void SetUp() override {
        settings_ = std::make_shared<KIVO::KivoHallaSettings>();
        settings_->SetHostConfig(0, "", "https://update.example/check_update", "", "");
        settings_->SetAppID(321);
        KIVO::KivoUpdateCheckEnv env;
        env.is_inited = [] { return true; };
        env.settings = settings_;
        env.device_id = [] { return std::string("dev-1"); };
        env.http_post = [this](const std::string& url, const kivo::strutf8& body,
                               KIVO::HttpReplyCallback reply) {
            transport_.Post(url, body, std::move(reply));
        };
        env.next_seq = [] { return 11u; };
        env.runner = main_.runner();
        env.main_task = main_.task();
        env.on_update = [this](int, uint32_t, const std::string& info) {
            std::lock_guard<std::mutex> lock(mutex_);
            info_ = info;
        };
        check_ = std::make_unique<KivoHallaUpdateCheck>(env);
    }
    void TearDown() override { main_.Drain(); }
    // Waits until the requests stop coming.
    size_t Settle() {
        size_t last = 0;
        for (int i = 0; i < 50; ++i) {
            main_.Drain();
            const size_t now = transport_.Urls().size();
            if (i > 3 && now == last)
                break;
            last = now;
        }
        return last;
    }
    dcs_test::TaskThread main_;
    ScriptedTransport transport_;
    std::shared_ptr<KIVO::KivoHallaSettings> settings_;
    std::unique_ptr<KivoHallaUpdateCheck> check_;
    std::mutex mutex_;
    std::string info_;
};

TEST_F(UpdateCheckTest, RequestCountsByReply) {
    transport_.Script({{0, "{\"ret\":{\"code\":1}}"}});
    EXPECT_EQ(check_->CheckUpdate(4), 11u);
    EXPECT_EQ(Settle(), 3u);

    UpdateCheckTest::TearDown();
    ScriptedTransport& t = transport_;
    t.Script({{0, "{\"ret\":{\"code\":0}}"}});
    const size_t before = t.Urls().size();
    check_->CheckUpdate(4);
    EXPECT_EQ(Settle() - before, 1u);

    t.Script({{1200028, "<none>"}});
    check_->CheckUpdate(4);
    EXPECT_EQ(Settle() - before, 2u);

    t.Script({{0, ""}});
    check_->CheckUpdate(4);
    EXPECT_EQ(Settle() - before, 5u);
}

TEST_F(UpdateCheckTest, RequestBodyAndNewerVersion) {
    transport_.Script({{0,
                        "{\"ret\":{\"code\":0},\"target_version\":\"2.0.0\","
                        "\"dl_file\":\"https://dl.example/p.pkg\",\"upd_pkg_hash\":\"abc\"}"}});
    check_->CheckUpdate(9);
    EXPECT_EQ(Settle(), 1u);
    const std::string body = transport_.Bodies().at(0);
    KIVO::UTILS::KivoJsonParser json(body.c_str());
    ASSERT_TRUE(json.IsValid()) << body;
    EXPECT_EQ(static_cast<unsigned long long>(json["secret_id"]), 321u);
    EXPECT_EQ(static_cast<int>(json["check_by"]), 9);
    EXPECT_EQ(std::string(json["device_id"]), "dev-1");
    EXPECT_EQ(static_cast<int>(json["dist_no"]), 0);
    EXPECT_EQ(body.find("{\"secret_id\":321,\"appid\":321,\"local_version\":"), 0u) << body;
    EXPECT_NE(body.find("\"engine_version\":\"unknown\",\"dist_no\":0,\"language\":\"\"}"),
              std::string::npos);
    std::lock_guard<std::mutex> lock(mutex_);
    KIVO::UTILS::KivoJsonParser info(info_.c_str());
    EXPECT_EQ(std::string(info["target_file_url"]), "https://dl.example/p.pkg");
    EXPECT_EQ(std::string(info["target_file_hash"]), "abc");
    EXPECT_FALSE(info.HasMember("dl_file"));
    EXPECT_EQ(static_cast<int>(info["source"]), 9);
}

TEST_F(UpdateCheckTest, ReplyMembersNamedLikeTheAddedOnesAreReplaced) {
    transport_.Script({{0,
                        "{\"ret\":{\"code\":0},\"source\":1,\"target_file_url\":\"\","
                        "\"target_version\":\"2.0.0\",\"dl_file\":\"https://dl.example/p.pkg\","
                        "\"dl_file\":\"https://other.example/q.pkg\",\"upd_pkg_hash\":\"abc\","
                        "\"upd_pkg_hash\":\"def\",\"target_file_hash\":\"x\"}"}});
    check_->CheckUpdate(9);
    EXPECT_EQ(Settle(), 1u);
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(info_,
              "{\"ret\":{\"code\":0},\"target_version\":\"2.0.0\",\"source\":9,"
              "\"target_file_url\":\"https://dl.example/p.pkg\",\"target_file_hash\":\"abc\"}");
}

TEST_F(UpdateCheckTest, NothingWithoutUrlOrInit) {
    settings_->SetHostConfig(0, "", "", "", "");
    check_->CheckUpdate(1);
    EXPECT_EQ(Settle(), 0u);
    KIVO::KivoUpdateCheckEnv env;
    env.is_inited = [] { return false; };
    KivoHallaUpdateCheck idle(env);
    EXPECT_EQ(idle.CheckUpdate(1), 0u);
}

}  // namespace
