// A push environment whose values a test sets, recording what the push
// client hands to the host. Accessed from the test thread and the main task:
// one lock guards everything.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "datacenter/kernel/modules/push/push_environment.h"

namespace push_test {

class TestEnvironment : public KIVO::IPushEnvironment {
  public:
    uint64_t uint_user_id = 0;
    std::string def_user_id;
    unsigned platform = 2;
    bool sorvel_sdk = false;
    std::string device_id = "dev-1";
    uint64_t app_version = 30201;
    std::string app_version_string = "3.2.1";
    unsigned distribution = 7;
    std::string push_host = "http://127.0.0.1";
    std::vector<std::string> fallback_ips;
    // Host names LocalDNSResolve answers, with their addresses.
    std::vector<std::pair<std::string, std::vector<std::string>>> dns{{"127.0.0.1", {"127.0.0.1"}}};
    bool has_callback = true;

    uint64_t GetUintUserID() override {
        return Locked([&] { return uint_user_id; });
    }
    std::string GetDefUserID() override {
        return Locked([&] { return def_user_id; });
    }
    unsigned GetPlatformType() override {
        return Locked([&] { return platform; });
    }
    bool IsSorvelSDK() override {
        return Locked([&] { return sorvel_sdk; });
    }
    std::string GetDeviceId() override {
        return Locked([&] { return device_id; });
    }
    std::string GetAppInfo(const std::string& key) override { return "info:" + key; }
    uint64_t GetAppVersion() override { return app_version; }
    std::string GetAppVersionString() override { return app_version_string; }
    unsigned GetDistributionNumber() override { return distribution; }
    std::string GetPushHost() override {
        return Locked([&] { return push_host; });
    }
    std::vector<std::string> GetPushHostIPS() override {
        return Locked([&] { return fallback_ips; });
    }
    std::string GetBaseUrl(const std::string& url) override {
        std::string host = url;
        const size_t scheme = host.find("://");
        if (scheme != std::string::npos) {
            host = host.substr(scheme + 3);
        }
        return host.substr(0, host.find_first_of(":/"));
    }
    std::vector<std::string> LocalDNSResolve(const std::string& host, unsigned) override {
        return Locked([&] {
            ++resolves;
            for (const auto& entry : dns) {
                if (entry.first == host) {
                    return entry.second;
                }
            }
            return std::vector<std::string>();
        });
    }
    void RouteNotify(const std::string& name, const std::string& json) override {
        Locked([&] {
            notifications.emplace_back(name, json);
            return 0;
        });
    }
    std::function<void(const std::string&)> GetPushMessageCallback() override {
        if (!Locked([&] { return has_callback; })) {
            return nullptr;
        }
        return [this](const std::string& list) {
            Locked([&] {
                callbacks.push_back(list);
                return 0;
            });
        };
    }

    std::vector<std::pair<std::string, std::string>> Notifications() {
        return Locked([&] { return notifications; });
    }
    std::vector<std::string> Callbacks() {
        return Locked([&] { return callbacks; });
    }
    int Resolves() {
        return Locked([&] { return resolves; });
    }
    template <typename Fn>
    auto Locked(Fn fn) -> decltype(fn()) {
        std::lock_guard<std::mutex> hold(lock_);
        return fn();
    }

  private:
    std::mutex lock_;
    std::vector<std::pair<std::string, std::string>> notifications;
    std::vector<std::string> callbacks;
    int resolves = 0;
};

}  // namespace push_test
