// Observers of what a room login sets up: the room-service hooks (module
// logins, the live room's current user, the share cache, resets) and the
// recording reporter with the order of its calls. Both are safe from any
// thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/tests/fake_reporter.h"

namespace room_attend_test {

struct ModuleCalls {
    std::vector<std::pair<KIVO::RoomModule, std::string>> logins;
    struct User {
        uint64_t uid;
        int role;
        std::string name;
    };
    std::vector<User> users;
    int share_cache_cleanings = 0;
    std::vector<KIVO::RoomModule> resets;
};

// Installs the hooks for its lifetime.
class ModuleRecorder {
  public:
    ModuleRecorder() {
        KIVO::RoomServiceHooks hooks;
        hooks.login = [this](KIVO::RoomModule module, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.logins.emplace_back(module, text);
        };
        hooks.set_current_user = [this](uint64_t uid, int role, const std::string& name) {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.users.push_back({uid, role, name});
        };
        hooks.clean_share_cache = [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ++calls_.share_cache_cleanings;
        };
        hooks.reset = [this](KIVO::RoomModule module) {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.resets.push_back(module);
        };
        KIVO::SetRoomServiceHooks(hooks);
    }
    ~ModuleRecorder() { KIVO::SetRoomServiceHooks({}); }

    ModuleCalls Calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_ = ModuleCalls();
    }

  private:
    std::mutex mutex_;
    ModuleCalls calls_;
};

// The recording reporter, also keeping the order of its lifecycle calls
// ("Uninit", "Init", "SetCommonInfo").
class CallRecordingReporter : public KIVO::testing::RecordingReporter {
  public:
    uint32_t Init(const kreporter::ReporterConfig& config) override {
        Add("Init");
        return RecordingReporter::Init(config);
    }
    uint32_t Uninit() override {
        Add("Uninit");
        return RecordingReporter::Uninit();
    }
    int SetCommonInfo(const std::map<std::string, std::string>& common) override {
        Add("SetCommonInfo");
        return RecordingReporter::SetCommonInfo(common);
    }

    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(order_mutex_);
        return calls_;
    }
    // The last configuration and common fields given.
    kreporter::ReporterConfig Config() const {
        std::vector<kreporter::ReporterConfig> all = Configs();
        return all.empty() ? kreporter::ReporterConfig() : all.back();
    }
    std::map<std::string, std::string> Common() const {
        std::vector<std::map<std::string, std::string>> all = CommonInfos();
        return all.empty() ? std::map<std::string, std::string>() : all.back();
    }

  private:
    void Add(const char* call) {
        std::lock_guard<std::mutex> lock(order_mutex_);
        calls_.push_back(call);
    }

    std::mutex order_mutex_;
    std::vector<std::string> calls_;
};

}  // namespace room_attend_test
