// The C interface as a host sees it: this program links libHallaDCOSX only.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "datacenter/kernel/exports/kivo_halladc_api.h"

namespace {

const char kInvalid[] = "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}";

struct Result {
    unsigned seq;
    std::string api;
    std::string json;
    std::string thread;
    bool during_call;
};

// Set on the calling thread while an exported call runs: an answer that sees
// it was delivered inline, inside the call, instead of later on the main task.
thread_local bool t_in_call = false;

class Recorder {
  public:
    static void OnResult(unsigned seq, const char* api, const char* json, void* context) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        auto* self = static_cast<Recorder*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->results_.push_back({seq, api, json, name, t_in_call});
    }

    std::vector<Result> For(unsigned seq) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Result> out;
        for (const Result& result : results_) {
            if (result.seq == seq)
                out.push_back(result);
        }
        return out;
    }

    // Waits until seq has an answer; false after ten seconds.
    bool WaitFor(unsigned seq) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (For(seq).empty()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::vector<Result> results_;
};

unsigned Execute(const char* api, const char* params) {
    t_in_call = true;
    const unsigned seq = kivo_halladc_api_execute(api, params);
    t_in_call = false;
    return seq;
}

class CExportsTest : public ::testing::Test {
  protected:
    void SetUp() override { kivo_halladc_api_reg_callback(&Recorder::OnResult, &recorder_); }
    void TearDown() override { kivo_halladc_api_reg_callback(nullptr, nullptr); }

    // The one answer of seq (checked to be exactly one, settled after a
    // second call has been answered behind it on the same task).
    Result OnlyAnswer(unsigned seq) {
        EXPECT_TRUE(recorder_.WaitFor(seq)) << seq;
        const unsigned later = Execute("/nope/settle", "{}");
        EXPECT_TRUE(recorder_.WaitFor(later));
        std::vector<Result> results = recorder_.For(seq);
        EXPECT_EQ(results.size(), 1u) << seq;
        return results.empty() ? Result{} : results.front();
    }

    Recorder recorder_;
};

TEST_F(CExportsTest, NamesNobodyOwnsAreAnsweredOnceOnTheMainTaskAfterTheCall) {
    struct {
        const char* api;
        const char* expected_api;
    } cases[] = {{"/nope/x", "/nope/x"},     {"", ""},      {"/base", "/base"},
                 {"/room/zzz", "/room/zzz"}, {nullptr, ""}, {"/misc/a/b", "/misc/a/b"}};
    std::set<unsigned> seqs;
    for (const auto& entry : cases) {
        const unsigned seq = Execute(entry.api, "{}");
        EXPECT_NE(seq, 0u);
        EXPECT_TRUE(seqs.insert(seq).second) << "seq reused: " << seq;
        Result result = OnlyAnswer(seq);
        EXPECT_EQ(result.api, entry.expected_api);
        EXPECT_EQ(result.json, kInvalid);
        EXPECT_EQ(result.thread, "halladc_mt");
        EXPECT_FALSE(result.during_call);
    }
}

TEST_F(CExportsTest, NullParamsCountAsEmpty) {
    // The cloud-disk operations take "" as no parameters and refuse text
    // that is not JSON: null must reach them as "".
    EXPECT_EQ(OnlyAnswer(Execute("/cloud_disk/bind_file", "not json")).json, kInvalid);
    EXPECT_NE(OnlyAnswer(Execute("/cloud_disk/bind_file", nullptr)).json, kInvalid);
}

TEST_F(CExportsTest, PrefixIsEverythingBeforeTheLastSlash) {
    // "/misc" passes every name of its own through; one level deeper is
    // looked up under "/misc/a", which nobody owns.
    EXPECT_NE(OnlyAnswer(Execute("/misc/a", "{}")).json, kInvalid);
    EXPECT_EQ(OnlyAnswer(Execute("/misc/a/b", "{}")).json, kInvalid);
}

TEST_F(CExportsTest, NothingIsDeliveredAfterTheCallbackIsCleared) {
    const unsigned before = Execute("/nope/before", "{}");
    ASSERT_TRUE(recorder_.WaitFor(before));
    kivo_halladc_api_reg_callback(nullptr, nullptr);
    const unsigned dropped = Execute("/nope/dropped", "{}");
    // Nothing can signal an answer that goes nowhere: give it ample time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(recorder_.For(dropped).empty());
}

TEST_F(CExportsTest, NotificationRegistrationAcceptsNull) {
    kivo_halladc_api_reg_notify(nullptr, nullptr);
    kivo_halladc_api_reg_notify([](const char*, const char*, void*) {}, nullptr);
    kivo_halladc_api_reg_notify(nullptr, nullptr);
}

TEST(CExports, VersionAndLogCallsWithoutALogFolder) {
    EXPECT_STREQ(kivo_halladc_get_version(), "210628_171116-heads_master-0-gba5a49aeb5-bn185");
    kivo_halladc_logger_set_folder("/nonexistent/place", 0);
    kivo_halladc_logger_set_folder(nullptr, 0);
    kivo_halladc_logger_notice("kept until a log folder exists");
    kivo_halladc_logger_warn(nullptr);
    kivo_halladc_logger_error("error line");
    kivo_gateway_logger_info("gateway", nullptr, 3);
    kivo_gateway_logger_warn(nullptr, "f.cpp", 1);
    kivo_gateway_logger_error("gateway error", "f.cpp", 2);
}

TEST(CExports, ExportListHoldsTheInterfaceAndHidesInternals) {
    for (const char* name :
         {"kivo_halladc_api_execute", "kivo_halladc_api_reg_callback",
          "kivo_halladc_api_reg_notify", "kivo_halladc_get_version",
          "kivo_halladc_logger_set_folder", "kivo_halladc_logger_notice",
          "kivo_halladc_logger_warn", "kivo_halladc_logger_error", "kivo_gateway_logger_info",
          "kivo_gateway_logger_warn", "kivo_gateway_logger_error", "kivoevent_create"}) {
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
    // The base runtime's C++ API (KivoJsonParser::IsValid is inline, so use
    // a constructor) is exported; the library's own classes are not.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "_ZN4KIVO5UTILS14KivoJsonParserC1EPKc"), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZN4KIVO10GetNextSeqEv"), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZN4KIVO15KivoHallaDCImpl8InstanceEv"), nullptr);
}

}  // namespace
