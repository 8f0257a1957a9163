// Data-centre modules scripted by a test, in the library's router in place
// of the real ones, so that gateway calls reach answers the test chose.
//
// cover(prefix) puts a scripted module under a module prefix ("/base",
// "/room", ...). It records every request it receives and answers a name the
// test scripted on the data-centre's main task, as a real module would; any
// other name goes on to the real module of that prefix (or is answered
// "invalid API" where the library has none). restore() puts the real modules
// back. Notifications are injected as the router emits them.
//
// Typical use (the data-centre library started, e.g. by GatewayEnvironment):
//   ScriptedModules modules;
//   modules.cover({"/base", "/room"});
//   modules.script("/base/set_app_info", ScriptedModules::reply(0));
//   ... the code under test sends ...
//   modules.calls("/base/set_app_info")  // the parameter texts received
//   modules.notify("/base/notify_error", "{...}");
//   modules.restore();                    // before the library stops
// Scripts and records: any thread. cover/restore: one thread at a time.
// Answers run on the data centre's thread while no script changes: reset()
// returns once an answer in progress has ended and no script runs after it,
// so an owner whose answers read its own members resets before they go (the
// destructor does it last).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/base/kivo_halla_dc_base.h"
#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"
#include "datacenter/kernel/modules/record/kivo_halla_record.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/modules/im/kivo_halla_meeting_im.h"
#include "datacenter/kernel/route/kivo_api_route.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/tests/dc_startup_support.h"

namespace sdk_engine_test {

class ScriptedModules {
  public:
    // Computes the answer text of one call from its parameters; an empty
    // text leaves the call unanswered.
    using Answer = std::function<std::string(const std::string& params)>;

    ScriptedModules() : state_(std::make_shared<State>()) {}
    ~ScriptedModules() {
        restore();
        // A call the router handed on before restore() still finds the state.
        reset();
    }
    ScriptedModules(const ScriptedModules&) = delete;
    ScriptedModules& operator=(const ScriptedModules&) = delete;

    // A gateway reply text: {"ret":{"code":code,"message":...},"data":data}.
    static std::string reply(int code, const std::string& data = "{}") {
        return "{\"ret\":{\"code\":" + std::to_string(code) + ",\"message\":\"" +
               (code == 0 ? "success" : "failure") + "\"},\"data\":" + data + "}";
    }

    // The prefixes with a scripted module from now on.
    void cover(const std::vector<std::string>& prefixes) {
        auto router = KIVO::KivoHallaDCImpl::Instance().GetRouter();
        for (const std::string& prefix : prefixes) {
            if (covered_.count(prefix))
                continue;
            covered_.insert(prefix);
            router->RegisterRoute(prefix, std::make_shared<Module>(state_, realModule(prefix)));
        }
    }
    // The real modules back under every covered prefix.
    void restore() {
        auto router = KIVO::KivoHallaDCImpl::Instance().GetRouter();
        for (const std::string& prefix : covered_) {
            if (std::shared_ptr<KIVO::KivoApiRoute> real = realModule(prefix))
                router->RegisterRoute(prefix, real);
            else
                router->DeregisterRoute(prefix);
        }
        covered_.clear();
    }

    // Every call of api is answered with text (until scripted again).
    void script(const std::string& api, const std::string& text) {
        scriptWith(api, [text](const std::string&) { return text; });
    }
    void scriptWith(const std::string& api, Answer answer) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->answers[api] = std::move(answer);
    }
    // The next calls of api are answered with these texts, in order, before
    // the script of script()/scriptWith() (or the real module) takes over.
    void scriptSequence(const std::string& api, const std::vector<std::string>& texts) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        for (const std::string& text : texts)
            state_->queued[api].push_back(text);
    }
    // Calls of api are recorded and never answered.
    void hold(const std::string& api) {
        scriptWith(api, [](const std::string&) { return std::string(); });
    }
    // Forgets scripts and records; the covered prefixes stay.
    void reset() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->answers.clear();
        state_->queued.clear();
        state_->calls.clear();
    }

    // The parameter texts of the calls of api received so far, oldest first.
    std::vector<std::string> calls(const std::string& api) const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        std::vector<std::string> out;
        for (const Call& call : state_->calls) {
            if (call.api == api)
                out.push_back(call.params);
        }
        return out;
    }
    // The names of every call received so far, oldest first.
    std::vector<std::string> callNames() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        std::vector<std::string> out;
        for (const Call& call : state_->calls)
            out.push_back(call.api);
        return out;
    }
    // Blocks this thread until api was called count times. A Qt test spins
    // its event loop instead (kivo_testing::waitUntil over calls()).
    bool waitForCalls(const std::string& api, size_t count, int wait_ms = 10000) const {
        std::unique_lock<std::mutex> lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::milliseconds(wait_ms), [&] {
            size_t n = 0;
            for (const Call& call : state_->calls)
                n += call.api == api ? 1 : 0;
            return n >= count;
        });
    }

    // A notification of the library, as its router emits it on the main
    // task; returns once it has left the router.
    static void notify(const std::string& name, const std::string& json) {
        KIVO::KivoHallaDCImpl::Instance().PostToMainTask([name, json] {
            KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteNotify(name.c_str(), json.c_str());
        });
        dc_startup::DrainMainTask();
    }

  private:
    struct Call {
        std::string api;
        std::string params;
    };
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::map<std::string, Answer> answers;
        std::map<std::string, std::deque<std::string>> queued;
        std::vector<Call> calls;
    };

    class Module : public KIVO::KivoApiRoute {
      public:
        Module(std::shared_ptr<State> state, std::shared_ptr<KIVO::KivoApiRoute> real)
            : state_(std::move(state)), real_(std::move(real)) {}

        void RegisterRouterFunctions() override {}

        uint32_t RouteExecute(const std::string& api, const std::string& params) override {
            bool scripted = false;
            std::string text;
            {
                std::lock_guard<std::mutex> lock(state_->mutex);
                state_->calls.push_back({api, params});
                auto queued = state_->queued.find(api);
                if (queued != state_->queued.end() && !queued->second.empty()) {
                    scripted = true;
                    text = queued->second.front();
                    queued->second.pop_front();
                }
                auto answer = state_->answers.find(api);
                if (!scripted && answer != state_->answers.end()) {
                    scripted = true;
                    text = answer->second(params);
                }
                state_->changed.notify_all();
            }
            if (!scripted)
                return real_ ? real_->RouteExecute(api, params)
                             : KIVO::AnswerInvalidApi(api, params);
            const uint32_t seq = KIVO::GetNextSeq();
            if (!text.empty())
                KIVO::PostAnswer(seq, api, text);
            return seq;
        }

      private:
        std::shared_ptr<State> state_;
        std::shared_ptr<KIVO::KivoApiRoute> real_;
    };

    // The library's own module of a prefix; null where it has none here.
    static std::shared_ptr<KIVO::KivoApiRoute> realModule(const std::string& prefix) {
        KIVO::KivoHallaDCImpl& dc = KIVO::KivoHallaDCImpl::Instance();
        if (prefix == "/base")
            return dc.GetBaseModule();
        if (prefix == "/room")
            return dc.GetRoomModule();
        if (prefix == "/meeting_room")
            return dc.GetMeetingRoomModule();
        if (prefix == "/edu_1v1_room")
            return dc.GetEdu1v1RoomModule();
        if (prefix == "/large_room")
            return dc.GetLargeRoomModule();
        if (prefix == "/live_room")
            return dc.GetLiveRoomModule();
        if (prefix == "/share")
            return dc.GetShareModule();
        // Chat.
        if (prefix == "/im")
            return dc.GetImModule();
        if (prefix == "/cloud_disk")
            return dc.GetCloudDiskModule();
        // Server recording.
        if (prefix == "/record")
            return dc.GetRecordModule();
        return nullptr;
    }

    std::shared_ptr<State> state_;
    std::set<std::string> covered_;
};

}  // namespace sdk_engine_test
