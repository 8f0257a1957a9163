// Helpers of the gateway tests: a recorder of the four gateway callbacks,
// the data-centre library pointed at loopback, and readers of the engine
// stand-in's call log.
// The gateway is a process-wide singleton: a test program shares one.
#pragma once

#include <pthread.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/tests/dc_startup_support.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/kivo_gateway_api.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/fake_service.h"
#include "testing/post_and_wait.h"

namespace gateway_test {

struct Event {
    enum Kind { kExecute, kNotify, kInit, kUninit } kind = kExecute;
    uint32_t seq = 0;
    std::string api;   // API or notification name
    std::string text;  // result, notification JSON or init data
    int code = 0;      // init error code
    std::string thread;
};

inline Event MakeEvent(Event::Kind kind,
                       uint32_t seq,
                       std::string api = {},
                       std::string text = {},
                       int code = 0) {
    Event e;
    e.kind = kind;
    e.seq = seq;
    e.api = std::move(api);
    e.text = std::move(text);
    e.code = code;
    return e;
}

inline std::string ThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

template <class Done>
bool WaitFor(Done done, int wait_ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Registers itself for all four callbacks; unregisters when it goes.
class Recorder {
  public:
    Recorder() {
        kivo_gateway_reg_callback(&OnExecute, this);
        kivo_gateway_reg_notify(&OnNotify, this);
        kivo_gateway_reg_init_callback(&OnInit, this);
        kivo_gateway_reg_uninit_callback(&OnUninit, this);
    }
    ~Recorder() {
        kivo_gateway_reg_callback(nullptr, nullptr);
        kivo_gateway_reg_notify(nullptr, nullptr);
        kivo_gateway_reg_init_callback(nullptr, nullptr);
        kivo_gateway_reg_uninit_callback(nullptr, nullptr);
    }

    std::vector<Event> All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<Event> Of(Event::Kind kind, uint32_t seq) {
        std::vector<Event> out;
        for (const Event& e : All()) {
            if (e.kind == kind && e.seq == seq)
                out.push_back(e);
        }
        return out;
    }
    std::vector<Event> Named(Event::Kind kind, const std::string& api) {
        std::vector<Event> out;
        for (const Event& e : All()) {
            if (e.kind == kind && e.api == api)
                out.push_back(e);
        }
        return out;
    }
    // The one execute answer of seq, waiting for it ("" and a failure if none).
    Event AnswerOf(uint32_t seq, int wait_ms = 20000) {
        WaitFor([&] { return !Of(Event::kExecute, seq).empty(); }, wait_ms);
        std::vector<Event> answers = Of(Event::kExecute, seq);
        if (answers.size() != 1) {
            ADD_FAILURE() << "answers of " << seq << ": " << answers.size();
            return MakeEvent(Event::kExecute, 0);
        }
        return answers.front();
    }
    bool WaitForKind(Event::Kind kind, uint32_t seq, int wait_ms = 20000) {
        return WaitFor([&] { return !Of(kind, seq).empty(); }, wait_ms);
    }
    bool WaitForNamed(Event::Kind kind,
                      const std::string& api,
                      size_t count = 1,
                      int wait_ms = 20000) {
        return WaitFor([&] { return Named(kind, api).size() >= count; }, wait_ms);
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
    }

  private:
    void Add(Event e) {
        e.thread = ThreadName();
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(e));
    }
    static void OnExecute(unsigned seq, const char* api, const char* result, void* self) {
        static_cast<Recorder*>(self)->Add(MakeEvent(Event::kExecute, seq, api, result));
    }
    static void OnNotify(const char* name, const char* json, void* self) {
        static_cast<Recorder*>(self)->Add(MakeEvent(Event::kNotify, 0, name, json));
    }
    static void OnInit(unsigned seq, int code, const char* data, void* self) {
        static_cast<Recorder*>(self)->Add(MakeEvent(Event::kInit, seq, "", data, code));
    }
    static void OnUninit(unsigned seq, void* self) {
        static_cast<Recorder*>(self)->Add(MakeEvent(Event::kUninit, seq));
    }

    std::mutex mutex_;
    std::vector<Event> events_;
};

// Built-in hosts on 127.0.0.1:port (0: a closed port), the push channel on a
// closed port, a private cache folder; returns the gateway init text.
// The room service's path of a room login, and a login reply of a room of
// `room_type` ("r-77", user 4321) signed with `signature`.
constexpr char kLoginPath[] = "/room/v2/login";
inline std::string LoginReply(const std::string& room_type,
                              const std::string& signature = "the-sig") {
    return "{\"code\":0,\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"" + signature +
           "\",\"app_token\":\"apptok-1\",\"token_duration\":60,\"token_begin_time\":5,"
           "\"x\":1},\"room\":{\"room_id\":\"r-77\",\"room_type\":" +
           room_type +
           ",\"max_attendee_count\":9},\"user\":{\"uid\":4321,\"nick_name\":\"Ann\","
           "\"role\":3},\"configs\":{\"c\":1}}}";
}

inline std::string PrepareDataCentre(int port, const std::string& name) {
    setenv("XDG_CACHE_HOME", kivo::testing::MakeTempDirectory(name + "_cache").c_str(), 1);
    dc_startup::UseLoopbackBuiltins(port);
    KIVO::PushSettings push;
    push.port = 9;
    KIVO::KivoHallaDCImpl::Instance().SetPushSettings(push);
    const std::string data = kivo::testing::MakeTempDirectory(name + "_data") + "/";
    return dc_startup::InitParams(port, data, "");
}

// Initialises the gateway against the fake room service on `port`; true
// when the init answered 0.
inline bool StartGateway(int port, const std::string& name) {
    Recorder recorder;
    const uint32_t init = kivo_gateway_init(PrepareDataCentre(port, name).c_str());
    // The data centre fetches its preference document once it is up; its
    // notice is waited for here so that it lands in no test's record.
    return recorder.WaitForKind(Event::kInit, init) &&
           recorder.Of(Event::kInit, init).front().code == 0 &&
           recorder.WaitForNamed(Event::kNotify, "/base/notify_preference");
}

// Runs fn on "gateway_mt" and returns once it has run; false (a test
// failure) when it did not run in time, and then it never runs.
inline bool RunOnMain(std::function<void()> fn) {
    return kivo::testing::PostAndWait(
        [](std::function<void()> task) {
            KIVO::SVGatewayImpl::Get()->AsyncRunInMainTask(std::move(task));
        },
        std::move(fn), "gateway_mt");
}

// Leaves the engine room, stops the engine and uninitialises the gateway,
// so that both libraries are quiet before the program's statics go.
inline void StopGateway() {
    RunOnMain([] { KIVO::SVGatewayImpl::Get()->roomImpl().UnInit(); });
    kivo_strata_fake_reset();
    Recorder recorder;
    kivo_gateway_uninit();
    recorder.WaitForNamed(Event::kExecute, "/base/uninit");
}

// The engine stand-in's call log: every call with its arguments as a JSON
// array.
inline int EngineCalls(const char* function) {
    return kivo_strata_fake_call_count(function);
}
// The arguments of the `back`-th latest call (0: the latest); "" if none.
inline std::string EngineArgs(const char* function, int back = 0) {
    std::vector<char> buffer(4096);
    int length =
        kivo_strata_fake_call_args(function, back, buffer.data(), static_cast<int>(buffer.size()));
    if (length < 0)
        return std::string();
    if (length >= static_cast<int>(buffer.size())) {
        buffer.resize(static_cast<size_t>(length) + 1);
        kivo_strata_fake_call_args(function, back, buffer.data(), static_cast<int>(buffer.size()));
    }
    return std::string(buffer.data());
}
inline bool WaitEngineCalls(const char* function, int count, int wait_ms = 10000) {
    return kivo_strata_fake_wait_call_count(function, count, wait_ms);
}
inline kivo_user EngineUser(const char* id, const char* name = "someone") {
    kivo_user user{};
    snprintf(user.user_id, sizeof(user.user_id), "%s", id);
    snprintf(user.user_name, sizeof(user.user_name), "%s", name);
    return user;
}
// The names of the logged calls that begin with `prefix`, oldest first.
inline std::vector<std::string> EngineCallNames(const std::string& prefix = "kivo_strata_") {
    std::vector<char> buffer(1 << 16);
    int length = kivo_strata_fake_call_log(buffer.data(), static_cast<int>(buffer.size()));
    if (length >= static_cast<int>(buffer.size())) {
        buffer.resize(static_cast<size_t>(length) + 1);
        kivo_strata_fake_call_log(buffer.data(), static_cast<int>(buffer.size()));
    }
    std::vector<std::string> names;
    std::string line;
    for (const char* c = buffer.data(); *c; ++c) {
        if (*c != '\n') {
            line += *c;
            continue;
        }
        const std::string name = line.substr(0, line.find(' '));
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
        line.clear();
    }
    return names;
}

}  // namespace gateway_test
