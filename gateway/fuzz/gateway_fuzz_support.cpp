/*
 * Starts the gateway inside the fuzzing process and aborts when it breaks a promise: a second
 * answer to a call, text that is not JSON, or an answer that fails to come in time. The callbacks
 * record what arrived under one lock and signal one condition variable, on which every wait here
 * sleeps. StartGateway has to run first, since it registers those callbacks.
 */
#include "gateway/fuzz/gateway_fuzz_support.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "gateway/core/sv_gateway_impl.h"
#include "gateway/kivo_gateway_api.h"

namespace gateway_fuzz {
namespace {

constexpr auto kDeadline = std::chrono::seconds(60);

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::condition_variable& Changed() {
    static std::condition_variable changed;
    return changed;
}
// Answered calls by seq in a fixed table: an input that allocates nothing it
// keeps needs no leak scan from libFuzzer, which costs it most of its time.
// The slots up to half a table ahead of the latest answer are cleared for
// the seqs to come, so a second answer is caught while its call is among
// the last 32768.
class AnsweredSeqs {
  public:
    // The caller holds Lock(). From the start, seq 1 gives target 32769, clears slots 32768 and
    // 32769 and returns true; a second 1 clears nothing, finds its slot set and returns false. The
    // signed differences keep the order when seq wraps past 4294967295.
    bool Insert(uint32_t seq) {
        const uint32_t target = seq + kSize / 2;
        // After a jump of a whole table or more every slot is stale, so all are cleared at once.
        if (static_cast<int32_t>(target - ahead_) >= static_cast<int32_t>(kSize)) {
            slots_.fill(false);
            ahead_ = target + 1;
        }
        for (; static_cast<int32_t>(target - ahead_) >= 0; ++ahead_)
            slots_[ahead_ % kSize] = false;
        const bool first = !slots_[seq % kSize];
        slots_[seq % kSize] = true;
        return first;
    }
    bool Has(uint32_t seq) const { return slots_[seq % kSize]; }

  private:
    static constexpr uint32_t kSize = 65536;
    std::array<bool, kSize> slots_{};
    uint32_t ahead_ = kSize / 2;
};
AnsweredSeqs& Answered() {
    static AnsweredSeqs answered;
    return answered;
}
bool g_init_answered = false;
std::pair<std::string, std::string> g_passed_on;

void OnExecute(unsigned int seq, const char* api, const char* result, void*) {
    const std::string text = result;
    if (!text.empty())
        CheckJson(api, text);
    std::lock_guard<std::mutex> hold(Lock());
    if (!Answered().Insert(seq)) {
        std::fprintf(stderr, "call %u (%s) answered twice\n", seq, api);
        std::abort();
    }
    Changed().notify_all();
}

void OnNotify(const char* name, const char* json, void*) {
    {
        std::lock_guard<std::mutex> hold(Lock());
        // A notification identical to the fuzzer's own input was not composed by the gateway, so
        // it need not be JSON. Name and text must both match.
        if (g_passed_on.first == name && g_passed_on.second == json)
            return;
    }
    CheckJson(name, json);
}

void OnInit(unsigned int, int, const char*, void*) {
    std::lock_guard<std::mutex> hold(Lock());
    g_init_answered = true;
    Changed().notify_all();
}

template <class Condition>
void WaitFor(const char* what, Condition condition) {
    std::unique_lock<std::mutex> hold(Lock());
    // The condition is checked under the lock before sleeping, so an answer that came earlier is
    // not missed.
    if (!Changed().wait_for(hold, kDeadline, condition)) {
        std::fprintf(stderr, "%s: no answer within a minute\n", what);
        std::abort();
    }
}

}  // namespace

void CheckJson(const char* what, const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        std::fprintf(stderr, "%s: not JSON (%s at %zu): %s\n", what,
                     rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset(),
                     text.c_str());
        std::abort();
    }
}

void AllowPassedOn(const std::string& name, const std::string& json) {
    std::lock_guard<std::mutex> hold(Lock());
    // Only the latest pair is kept, so this must be called before the notification is delivered.
    g_passed_on = {name, json};
}

void StartGateway() {
    kivo_gateway_reg_callback(&OnExecute, nullptr);
    kivo_gateway_reg_notify(&OnNotify, nullptr);
    kivo_gateway_reg_init_callback(&OnInit, nullptr);
    kivo_gateway_init("{}");
    WaitFor("init", [] { return g_init_answered; });
}

void Settle() {
    bool ran = false;
    // Capturing the local by reference is sound because WaitFor returns only after the task has
    // set it, and aborts otherwise.
    KIVO::SVGatewayImpl::Get()->AsyncRunInMainTask([&ran] {
        std::lock_guard<std::mutex> hold(Lock());
        ran = true;
        Changed().notify_all();
    });
    WaitFor("gateway_mt", [&ran] { return ran; });
}

void WaitForAnswer(uint32_t seq) {
    WaitFor("call", [seq] { return Answered().Has(seq); });
}

}  // namespace gateway_fuzz
