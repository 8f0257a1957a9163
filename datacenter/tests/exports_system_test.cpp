// The system-information, push and log-upload exports, called as a host
// would, over the library singleton and a settings store.
#include "datacenter/kernel/exports/halladc_exports_system.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/exports/halladc_exports_support.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "testing/fake_service.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct UploadResults {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<unsigned, int>> results;
    static void Callback(unsigned seq, int code, void* context) {
        auto* self = static_cast<UploadResults*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->results.emplace_back(seq, code);
        self->changed.notify_all();
    }
};

class ExportsSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = kivo::testing::MakeTempDirectory("exports_system");
        settings_ = std::make_shared<KIVO::KivoHallaSettings>();
        settings_->SetLogFolder(folder_);
    }
    void TearDown() override {
        KIVO::SetRequestContext(KIVO::KivoRequestContext());
        std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    void UseSettings(const std::string& device_id = "dev-1") {
        KIVO::KivoRequestContext context;
        context.settings = settings_;
        context.device_id = device_id;
        context.platform_text = "kivo_x86_64_6.1";
        KIVO::SetRequestContext(context);
    }

    std::string folder_;
    std::shared_ptr<KIVO::KivoHallaSettings> settings_;
};

// First in the file: the device id is empty until the first init gives one.
TEST_F(ExportsSystemTest, GuidIsEmptyBeforeInitAndStableAfter) {
    EXPECT_STREQ(kivo_halladc_systems_get_guid(), "");
    EXPECT_STREQ(kivo_halladc_systems_get_platform_info(), "");
    UseSettings("dev-1");
    const char* guid = kivo_halladc_systems_get_guid();
    EXPECT_STREQ(guid, "dev-1");
    UseSettings("dev-2");
    EXPECT_EQ(kivo_halladc_systems_get_guid(), guid);
    EXPECT_STREQ(kivo_halladc_systems_get_guid(), "dev-1");
    EXPECT_STREQ(kivo_halladc_systems_get_platform_info(), "kivo_x86_64_6.1");
}

TEST_F(ExportsSystemTest, SettingsBackedValuesAndTheirFallbacks) {
    EXPECT_EQ(kivo_halladc_systems_get_platform_type(), 0);
    EXPECT_EQ(d827409d83954a84(), 0u);
    EXPECT_EQ(kivo_halladc_systems_current_network_type(), 32);
    EXPECT_FALSE(kivo_halladc_systems_is_network_connected());
    char untouched[1024];
    memset(untouched, 'z', sizeof(untouched));
    d827409d83954a85(untouched);
    EXPECT_EQ(untouched[0], 'z');

    UseSettings();
    EXPECT_EQ(kivo_halladc_systems_get_platform_type(), 2);
    EXPECT_EQ(d827409d83954a84(), 200u);
    char buffer[1024] = {};
    d827409d83954a85(buffer);
    EXPECT_EQ(std::string(buffer), settings_->GetLogFolder());
    EXPECT_EQ(std::string(buffer), folder_);
    EXPECT_GE(kivo_halladc_systems_get_memory_usage(), 0.0);
}

TEST_F(ExportsSystemTest, LogNamesAreJoinedEachFollowedByABar) {
    UseSettings();
    EXPECT_EQ(KIVO::JoinLogNames({"a.txt", "b.txt"}), "a.txt|b.txt|");
    char buffer[1024];
    memset(buffer, 'z', sizeof(buffer));
    d827409d83954a83(buffer);
    EXPECT_EQ(std::string(buffer), KIVO::JoinLogNames(settings_->GetUploadableLogNames()));
}

TEST_F(ExportsSystemTest, CallerBufferCopiesStopAt1023BytesOnACharacterBoundary) {
    char buffer[1024];
    std::string long_text(1500, 'n');
    KIVO::CopyToCallerBuffer(long_text, buffer, sizeof(buffer));
    EXPECT_EQ(strlen(buffer), 1023u);
    // A two-byte character straddling the cut is left out whole.
    std::string straddling = std::string(1022, 'n') + "\xc3\xa9" + "tail";
    KIVO::CopyToCallerBuffer(straddling, buffer, sizeof(buffer));
    EXPECT_EQ(strlen(buffer), 1022u);
    KIVO::CopyToCallerBuffer("short", buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "short");
    KIVO::CopyToCallerBuffer("x", nullptr, 10);  // no crash
}

TEST_F(ExportsSystemTest, PendingUploadRecordIgnoresNullAndEmpty) {
    UseSettings();
    const std::string path = folder_ + "/upload.txt";
    d827409d83954a87("{\"type\":4,\"zipname\":\"crash1\"}");
    EXPECT_EQ(ReadAll(path), "{\"type\":4,\"zipname\":\"crash1\"}");
    d827409d83954a87(nullptr);
    d827409d83954a87("");
    EXPECT_EQ(ReadAll(path), "{\"type\":4,\"zipname\":\"crash1\"}");
    d827409d83954a86();  // crash1.zip is absent: the record stays
    EXPECT_EQ(ReadAll(path), "{\"type\":4,\"zipname\":\"crash1\"}");
}

TEST_F(ExportsSystemTest, UploadResultsReachTheRegisteredCallback) {
    UseSettings();
    UploadResults results;
    d827409d83954a82(&UploadResults::Callback, &results);
    KIVO::KivoHallaCallbackSlot slot =
        KIVO::KivoHallaDCImpl::Instance().GetBridge().GetCallback(kKivoHallaCallbackUploadLog);
    EXPECT_EQ(slot.function, reinterpret_cast<void*>(&UploadResults::Callback));
    EXPECT_EQ(slot.context, &results);

    unsigned seq = d827409d83954a81("../x");
    EXPECT_NE(seq, 0u);
    std::unique_lock<std::mutex> lock(results.mutex);
    ASSERT_TRUE(results.changed.wait_for(lock, std::chrono::seconds(10),
                                         [&] { return !results.results.empty(); }));
    EXPECT_EQ(results.results[0], std::make_pair(seq, -2));
    lock.unlock();
    d827409d83954a82(nullptr, nullptr);
    EXPECT_EQ(
        KIVO::KivoHallaDCImpl::Instance().GetBridge().GetCallbackFunc(kKivoHallaCallbackUploadLog),
        nullptr);
}

TEST_F(ExportsSystemTest, RegistrationsFillTheirSlots) {
    auto network = [](int, void*) {};
    auto push = [](const char*, void*) {};
    int context = 0;
    kivo_halladc_systems_reg_network_changed_notify(network, &context);
    kivo_halladc_push_reg_message_notify(push, &context);
    KIVO::KivoHallaCallbackBridge& bridge = KIVO::KivoHallaDCImpl::Instance().GetBridge();
    EXPECT_EQ(bridge.GetUserContext(kKivoHallaCallbackNetworkChanged), &context);
    EXPECT_EQ(bridge.GetUserContext(kKivoHallaCallbackPushMessage), &context);
    kivo_halladc_systems_reg_network_changed_notify(nullptr, nullptr);
    kivo_halladc_push_reg_message_notify(nullptr, nullptr);
    EXPECT_EQ(bridge.GetCallbackFunc(kKivoHallaCallbackNetworkChanged), nullptr);
    EXPECT_EQ(bridge.GetCallbackFunc(kKivoHallaCallbackPushMessage), nullptr);

    std::string handed;
    KIVO::SetPushTokenHandler([&](std::string& json) { handed = json; });
    kivo_halladc_push_set_token("{\"push_token\":\"t\"}");
    EXPECT_EQ(handed, "{\"push_token\":\"t\"}");
    kivo_halladc_push_set_token(nullptr);
    EXPECT_EQ(handed, "");
    KIVO::SetPushTokenHandler(nullptr);
}

}  // namespace
