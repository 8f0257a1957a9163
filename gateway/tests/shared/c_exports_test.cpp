// The C interface as a host sees it: this program links libKivoGatewayOSX.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "gateway/kivo_gateway_api.h"

namespace {

struct Answer {
    std::mutex mutex;
    std::condition_variable cv;
    unsigned seq = 0;
    std::string api;
    std::string result;
};

void OnExecute(unsigned seq, const char* api, const char* result, void* context) {
    auto* answer = static_cast<Answer*>(context);
    std::lock_guard<std::mutex> lock(answer->mutex);
    answer->seq = seq;
    answer->api = api;
    answer->result = result;
    answer->cv.notify_all();
}

TEST(GatewayCExports, OnlyTheGatewayFunctionsAreExported) {
    void* self = dlopen("libKivoGatewayOSX.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(self, nullptr);
    for (const char* name : {"kivo_gateway_reg_callback", "kivo_gateway_reg_notify",
                             "kivo_gateway_reg_init_callback", "kivo_gateway_reg_uninit_callback",
                             "kivo_gateway_init", "kivo_gateway_execute", "kivo_gateway_uninit",
                             "kivo_gateway_get_sdk_version", "kivo_gateway_get_preference_config",
                             "kivo_gateway_get_device_id", "kivo_gateway_get_server_timestamp"}) {
        EXPECT_NE(dlsym(self, name), nullptr) << name;
    }
    // Internals stay local, the base runtime's copy included.
    EXPECT_EQ(dlsym(self, "_ZN4KIVO13SVGatewayImpl3GetEv"), nullptr);
    dlclose(self);
}

TEST(GatewayCExports, GettersAnswerAtOnce) {
    EXPECT_STREQ(kivo_gateway_get_preference_config(nullptr), "");
    EXPECT_STREQ(kivo_gateway_get_preference_config("any"), "");
    EXPECT_GT(std::string(kivo_gateway_get_sdk_version()).size(), 0u);
    EXPECT_NE(kivo_gateway_get_device_id(), nullptr);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const long long stamp = static_cast<long long>(kivo_gateway_get_server_timestamp());
    EXPECT_LT(std::llabs(stamp - now), 60000);
}

// An unknown module is answered by the gateway itself once its task runs.
TEST(GatewayCExports, UnknownModuleAnsweredThroughTheCallback) {
    Answer answer;
    kivo_gateway_reg_callback(&OnExecute, &answer);
    const unsigned seq = kivo_gateway_execute("/nosuch/call", nullptr);
    EXPECT_NE(seq, 0u);
    kivo_gateway_init("not json");  // starts the task; refused quietly
    std::unique_lock<std::mutex> lock(answer.mutex);
    ASSERT_TRUE(answer.cv.wait_for(lock, std::chrono::seconds(10), [&] { return answer.seq; }));
    EXPECT_EQ(answer.seq, seq);
    EXPECT_EQ(answer.api, "/nosuch/call");
    EXPECT_EQ(answer.result, "{\"ret\":{\"code\":-1001,\"message\":\"not suport api\"}}");
    lock.unlock();
    kivo_gateway_reg_callback(nullptr, nullptr);
}

}  // namespace
