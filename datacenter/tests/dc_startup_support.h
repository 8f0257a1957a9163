// Helpers of the start-up, "/base" and configuration tests: built-in hosts
// that all lead to loopback, a recorder of the router's results and
// notifications, and the "/base/init" parameters that use them.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/room_attend_builtins.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "testing/post_and_wait.h"

namespace dc_startup {

// Every built-in host on 127.0.0.1:port (port 0: a closed loopback port).
inline void UseLoopbackBuiltins(int port) {
    KIVO::KivoHallaBuiltins b = KIVO::DefaultBuiltins();
    const std::string host = "http://127.0.0.1:" + std::to_string(port > 0 ? port : 9);
    b.main_api_url = {host + "/", host + "/", host + "/"};
    b.feedback_release_url = host + "/";
    b.feedback_test_url = host + "/";
    b.update_url = {host + "/check_update", host + "/check_update", host + "/check_update"};
    b.report_url = host + "/";
    b.storage_host_url = host;
    b.root_cert_domain = "127.0.0.1";
    b.push_access_url = {"http://127.0.0.1", "http://127.0.0.1", "http://127.0.0.1"};
    b.push_addresses = {"127.0.0.1", "127.0.0.1", "127.0.0.1"};
    b.net_agent_domain = "127.0.0.1";
    b.net_agent_backup_addresses = {"127.0.0.1"};
    KIVO::SetBuiltins(b);
    // The room's event reports too: a name to resolve would leave the
    // machine, and its lookup holds up the HTTP requests behind it.
    KIVO::RoomAttendBuiltins attend = *KIVO::GetRoomAttendBuiltins();
    attend.report_host_release = "127.0.0.1:" + std::to_string(port > 0 ? port : 9);
    attend.report_host_test = attend.report_host_release;
    KIVO::SetRoomAttendBuiltins(attend);
}

inline std::string InitParams(int port, const std::string& data_folder, const std::string& log) {
    const std::string host = "http://127.0.0.1:" + std::to_string(port > 0 ? port : 9);
    std::string text = "{\"app_version\":\"3.2.1\",\"data_folder\":\"" + data_folder +
                       "\",\"client_mode\":2,\"env_type\":0,\"domain_url\":\"" + host +
                       "/\",\"update_url\":\"" + host + "/check_update\",\"feedback_url\":\"" +
                       host + "/\",\"push_url\":\"http://127.0.0.1\"";
    if (!log.empty())
        text += ",\"log\":" + log;
    return text + "}";
}

struct Message {
    uint32_t seq;  // 0 for notifications
    std::string api;
    std::string json;
};

// Registers itself as the router's result and notification callbacks.
class RouterRecorder {
  public:
    RouterRecorder() {
        auto router = KIVO::KivoHallaDCImpl::Instance().GetRouter();
        router->RegRouteCallbck(
            [this](uint32_t seq, const char* api, const char* json, void*) {
                Add({seq, api, json});
            },
            nullptr);
        router->RegRouteNotify(
            [this](const char* api, const char* json, void*) {
                Add({0, api, json});
            },
            nullptr);
    }
    ~RouterRecorder() {
        auto router = KIVO::KivoHallaDCImpl::Instance().GetRouter();
        router->RegRouteCallbck(nullptr, nullptr);
        router->RegRouteNotify(nullptr, nullptr);
    }

    std::vector<Message> All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    // The answers of seq (normally exactly one), waiting up to 10 s for the first.
    std::vector<std::string> AnswersOf(uint32_t seq, int wait_ms = 10000) {
        WaitFor([&] { return Count(seq, "") > 0; }, wait_ms);
        std::vector<std::string> out;
        for (const Message& m : All()) {
            if (m.seq == seq && seq != 0)
                out.push_back(m.json);
        }
        return out;
    }
    // The API name of seq's last answer; "" when none came.
    std::string ApiOf(uint32_t seq) {
        std::string api;
        for (const Message& m : All()) {
            if (m.seq == seq && seq != 0)
                api = m.api;
        }
        return api;
    }
    std::string AnswerOf(uint32_t seq) {
        std::vector<std::string> answers = AnswersOf(seq);
        return answers.empty() ? std::string() : answers.front();
    }
    std::vector<std::string> Notifications(const std::string& api) {
        std::vector<std::string> out;
        for (const Message& m : All()) {
            if (m.seq == 0 && m.api == api)
                out.push_back(m.json);
        }
        return out;
    }
    bool WaitForNotification(const std::string& api, size_t count = 1, int wait_ms = 10000) {
        return WaitFor([&] { return Notifications(api).size() >= count; }, wait_ms);
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.clear();
    }

    template <class Done>
    static bool WaitFor(Done done, int wait_ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

  private:
    size_t Count(uint32_t seq, const std::string&) {
        size_t n = 0;
        for (const Message& m : All())
            n += m.seq == seq ? 1 : 0;
        return n;
    }
    void Add(Message message) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(std::move(message));
    }

    std::mutex mutex_;
    std::vector<Message> messages_;
};

// Runs fn on "halladc_mt" and returns once it has run, after every job
// posted there before; false (a test failure) when it did not run in time,
// and then it never runs.
inline bool RunOnMainTask(std::function<void()> fn) {
    return kivo::testing::PostAndWait(
        [](std::function<void()> task) {
            KIVO::KivoHallaDCImpl::Instance().PostToMainTask(task);
        },
        std::move(fn), "halladc_mt");
}

// Waits until every job posted to the main task before this call has run.
inline void DrainMainTask() {
    RunOnMainTask([] {});
}

}  // namespace dc_startup
