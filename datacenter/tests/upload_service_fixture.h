// A log uploader wired to the fake feedback service and object store of
// testing/fakes/feedback_fake.py, with the library's request builder and
// body key, a real main task and callback bridge, a temporary log folder and
// a recorder of the slot-95 results.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/upload/kivo_halla_upload.h"
#include "datacenter/kernel/upload/kivo_halla_upload_library_env.h"
#include "datacenter/tests/upload_test_env.h"
#include "testing/fake_service.h"

namespace upload_test {

// Builds a log uploader around a scripted fake server and collects what it reports, so that a test
// can start an upload and then check results, request bodies and stored objects. SetUp starts the
// fake, the main task and the curl transport, scripts successful replies and ends in MakeUpload,
// which ties settings, URLs, transport and bridge into one environment. Requests run on the
// transport's worker, their completions return on the main task, and results reach the recorder
// through the bridge. The test thread shares the recorder and the settings with other threads, so
// a mutex guards each.
struct ResultRecorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<unsigned, int>> results;

    // Registered through a void pointer, so the compiler does not check this signature against the
    // call the bridge makes; the context must be the recorder itself.
    static void Callback(unsigned int seq, int code, void* context) {
        auto* self = static_cast<ResultRecorder*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->results.emplace_back(seq, code);
        self->changed.notify_all();
    }
    // Counts all results since the recorder was made, not new ones: after a first upload, waiting
    // for the second takes WaitFor(2). False means the time ran out.
    bool WaitFor(size_t count, int ms = 10000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(ms),
                                [&] { return results.size() >= count; });
    }
    std::vector<std::pair<unsigned, int>> Copy() {
        std::lock_guard<std::mutex> lock(mutex);
        return results;
    }
};

inline bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A successful upload reports its result first and removes its zip after:
// waits (up to ten seconds) for the file to go.
inline bool GoneSoon(const std::string& path) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Exists(path)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Reads in binary so that zip bytes come back unchanged. A file that cannot be opened gives an
// empty string, the same as an empty file.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UploadServiceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto builtins = KIVO::Builtins();
        // The fake gets the same key and IV that the library's builtins hold in two halves, which
        // lets it hand back decrypted bodies to Bodies().
        fake_ = std::make_unique<kivo::testing::FakeService>(
            "feedback_fake",
            std::vector<std::string>{
                "--key", builtins->general_body.key_head + builtins->general_body.key_tail, "--iv",
                builtins->general_body.iv_head + builtins->general_body.iv_tail});
        ASSERT_TRUE(fake_->running()) << fake_->error();
        folder_ = kivo::testing::MakeTempDirectory("log_upload");
        main_ = new CKIVOTaskBase("halladc_mt", 10, 1);
        ASSERT_TRUE(main_->Start());
        transport_ = std::make_unique<CurlTransport>(main_, fake_->port());
        PrepareTransport();
        bridge_.RegisterCallback(kKivoHallaCallbackUploadLog,
                                 reinterpret_cast<void*>(&ResultRecorder::Callback), &recorder_);

        settings_.log_folder = folder_;
        // Just the first of these files is created below, so the default set-up also has a listed
        // log that is not on disk.
        settings_.uploadable_log_names = {"kivoapplog.txt", "kivohalladclog.txt"};
        settings_.app_name = "Halla";
        settings_.app_version = "2.3.1.0";
        settings_.account = "alice";
        settings_.app_sign = "0123456789abcdef0123456789abcdef";
        settings_.user_id = "1234";
        settings_.device_id = "dev-1";
        settings_.system_version = "Linux 6.1";
        std::ofstream(folder_ + "/kivoapplog.txt") << "a log line\n";
        SetOss();
        // These defaults describe an upload that succeeds; a test scripts another reply for the
        // same path to steer it elsewhere.
        Reply("/crash_report/auth", AuthReply(0));
        Reply("/crash_report/create", "{\"ret\":{\"code\":0}}");
        MakeUpload("http://127.0.0.1:" + std::to_string(fake_->port()) + "/");
    }

    // Can be called again to replace the uploader, for example with another host. The host is
    // joined to the path with nothing in between; SetUp passes one that ends in a slash.
    void MakeUpload(const std::string& feedback_host) {
        KIVO::KivoHallaUploadEnv env;
        // Hands out a copy under the lock, so a test that changes settings_ while an upload runs
        // must hold settings_mutex_, and the change shows at the next call.
        env.settings = [this] {
            std::lock_guard<std::mutex> lock(settings_mutex_);
            return settings_;
        };
        env.feedback_url = [feedback_host](const std::string& path) {
            return feedback_host + path;
        };
        env.build_request = &KIVO::BuildFeedbackRequestBody;
        env.decrypt_reply = [](const std::string& body, std::string& out) {
            return KIVO::DecryptJSONBody(body, out, KIVO::kSorvelGeneralCryptoIndex);
        };
        // The closures keep a bare pointer, so the transport must outlive the uploader that holds
        // them.
        CurlTransport* transport = transport_.get();
        env.direct_post = [transport](const std::string& url, const std::string& body,
                                      KIVO::UploadPostReply reply) {
            transport->Post(url, body, reply);
        };
        env.direct_put = [transport](const std::string& url, const std::vector<std::string>& h,
                                     const std::string& path, KIVO::UploadPutReply reply) {
            transport->Put(url, h, path, reply);
        };
        // Runs after the default transport is set, so an override can replace direct_post and
        // direct_put. The fields assigned below would overwrite whatever it sets there.
        AttachTransport(env);
        env.notify_app_error = [this](uint32_t seq, int code) {
            std::lock_guard<std::mutex> lock(settings_mutex_);
            app_errors_.emplace_back(seq, code);
        };
        env.next_seq = [this] { return ++seq_; };
        env.bridge = &bridge_;
        env.main_task = main_;
        env.oss_scheme = "http";
        // The job refers to the local env, so OnMain must not return before the job has run.
        OnMain([&] { upload_ = std::make_unique<KIVO::KivoHallaUpload>(env); });
    }

    // The order matters: the uploader goes first because it holds the transport's pointer, then
    // the transport, whose destructor joins a worker that still posts to the main task, and the
    // main task last.
    void TearDown() override {
        OnMain([&] { upload_.reset(); });
        transport_.reset();
        ReleaseTransport();
        // TearDown also runs when an assertion stopped SetUp early, so the main task may be null
        // and the folder name empty.
        if (main_) {
            main_->Stop();
            main_->Release();
        }
        if (!folder_.empty()) {
            std::string command = "rm -rf '" + folder_ + "'";
            EXPECT_EQ(system(command.c_str()), 0);
        }
    }

    void OnMain(const std::function<void()>& job) { runner_.sync_job(job, main_); }
    // Hooks for another transport than the plain libcurl one: set up before
    // the uploader is made, attached to its environment, released last.
    virtual void PrepareTransport() {}
    virtual void AttachTransport(KIVO::KivoHallaUploadEnv&) {}
    virtual void ReleaseTransport() {}

    // The object name and credentials must match those of SetOss for the store to agree with the
    // reply. Without with_oss the block is still there, but holds just the end point and bucket.
    std::string AuthReply(int code, bool with_oss = true) {
        std::string oss = "{\"end_point\":\"" + end_point_ +
                          "\",\"bucket_name\":\"bucket\",\"object_name\":\"logs/up.zip\","
                          "\"access_key_id\":\"id1\",\"access_key_secret\":\"secret1\","
                          "\"security_token\":\"tok1\"}";
        if (!with_oss)
            oss = "{\"end_point\":\"" + end_point_ + "\",\"bucket_name\":\"bucket\"}";
        return "{\"ret\":{\"code\":" + std::to_string(code) + "},\"oss\":" + oss + "}";
    }
    // Both texts go into the command unescaped: json must be a complete JSON value, and extra must
    // begin with its own comma, as in ,"status":500.
    void Reply(const std::string& path, const std::string& json, const std::string& extra = "") {
        std::string reply = fake_->Call("{\"cmd\":\"reply\",\"path\":\"" + path +
                                        "\",\"json\":" + json + extra + "}");
        ASSERT_NE(reply.find("\"ok\": true"), std::string::npos) << reply;
    }
    // raw lands between quotes without escaping, so quotes and backslashes in it must arrive
    // already escaped for JSON.
    void RawReply(const std::string& path, const std::string& raw, int status = 200) {
        std::string reply = fake_->Call("{\"cmd\":\"reply\",\"path\":\"" + path + "\",\"raw\":\"" +
                                        raw + "\",\"status\":" + std::to_string(status) + "}");
        ASSERT_NE(reply.find("\"ok\": true"), std::string::npos) << reply;
    }
    // Another secret here makes the store disagree with AuthReply, which still hands out secret1.
    void SetOss(const std::string& secret = "secret1") {
        std::string reply =
            fake_->Call("{\"cmd\":\"oss\",\"bucket\":\"bucket\",\"end_point\":\"" + end_point_ +
                        "\",\"object\":\"logs/up.zip\",\"id\":\"id1\",\"secret\":\"" + secret +
                        "\",\"token\":\"tok1\"}");
        ASSERT_NE(reply.find("\"ok\": true"), std::string::npos) << reply;
    }
    // The decrypted bodies the fake received, oldest first.
    std::vector<KIVO::UTILS::KivoJsonParser> Bodies(const std::string& path) {
        std::vector<KIVO::UTILS::KivoJsonParser> out;
        KIVO::UTILS::KivoJsonParser all(fake_->Call("{\"cmd\":\"decrypted\"}").c_str());
        KIVO::UTILS::KivoJsonParser bodies = all["bodies"];
        for (unsigned i = 0; i < bodies.GetSize(); ++i) {
            // Paths must match exactly. The whole entry is kept, including its path field, and no
            // match gives an empty vector.
            if (std::string(bodies[i]["path"]) == path)
                out.push_back(bodies[i]);
        }
        return out;
    }
    KIVO::UTILS::KivoJsonParser Puts() {
        return KIVO::UTILS::KivoJsonParser(fake_->Call("{\"cmd\":\"puts\"}").c_str())["puts"];
    }
    std::shared_ptr<KIVO::UploadParam> Param(const std::string& name, int type = 0) {
        auto param = upload_->MakeUploadParam();
        param->zip_name = name;
        param->type = type;
        return param;
    }

    std::unique_ptr<kivo::testing::FakeService> fake_;
    // Need not resolve, since CurlTransport sends each connection to the loopback port. After
    // changing it, call SetOss and script the auth reply again, because both copied the old value.
    std::string end_point_ = "oss.test";
    std::string folder_;
    CKIVOTaskBase* main_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::unique_ptr<CurlTransport> transport_;
    KIVO::KivoHallaCallbackBridge bridge_;
    ResultRecorder recorder_;
    std::mutex settings_mutex_;
    KIVO::UploadSettings settings_;
    std::vector<std::pair<uint32_t, int>> app_errors_;
    // Incremented before use, so the first number given out is 101; a new uploader from MakeUpload
    // continues the count.
    std::atomic<uint32_t> seq_{100};
    std::unique_ptr<KIVO::KivoHallaUpload> upload_;
};

}  // namespace upload_test
