// libFuzzer target of the reply handlers of the library's own services,
// driven from one table: the preference fetch (its reply is the preference
// document, enciphered as a local file), the update check and the client
// report. Each runs from its public entry with a transport that answers
// every request with the input, on the library's main task, as the
// connection centre does; the target waits until the main task has run all
// that was queued. The first byte picks the service and the transport error
// (mostly none).
//
// Invariants: a fetch retries at most once and ends with exactly one
// "/base/notify_preference" (a JSON object) and one re-fetch; an update
// check asks at most three times and reports at most once, with the check's
// own "source" and a download URL; a report is sent once and passes at most
// one session code to the application-error rule.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "datacenter/fuzz/fresh_settings.h"
#include "datacenter/fuzz/main_task_drain.h"
#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/preference/kivo_halla_preference_fetch.h"
#include "datacenter/kernel/preference/kivo_halla_update_check.h"
#include "datacenter/kernel/report/kivo_halla_client_report.h"
#include "datacenter/kernel/report/kivo_halla_client_report_library_env.h"

namespace {

using Body = std::shared_ptr<std::string>;

struct Reply {
    uint32_t error;
    Body body;
};

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// Every step of these services that queues another does something the row
// counts first (a request, a notice, a report): the work has ended once the
// counts stand still from one drained main task to the next.
void RunToEnd(const std::function<int()>& counts) {
    int last = kivo_fuzz::DrainMainTask(counts);
    for (int now = kivo_fuzz::DrainMainTask(counts); now != last;
         now = kivo_fuzz::DrainMainTask(counts))
        last = now;
}

bool IsJsonObject(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return !doc.HasParseError() && doc.IsObject();
}

void PreferenceFetch(const Reply& reply) {
    // Inited for the first fetch only: the re-fetch then asks for nothing.
    std::atomic<bool> live{true};
    int gets = 0, notices = 0, refetches = 0;
    KIVO::KivoPreferenceFetchEnv env;
    env.is_inited = [&] { return live.exchange(false); };
    env.settings = kivo_fuzz::FreshSettings();
    env.http_get = [&](const std::string&, KIVO::HttpGetReplyCallback answer) {
        ++gets;
        answer(1, nullptr, reply.body, reply.error);
    };
    env.route_notify = [&](const std::string& name, const std::string& json) {
        ++notices;
        if (name != "/base/notify_preference" || !IsJsonObject(json))
            std::abort();
    };
    env.runner = Impl().GetRunner();
    env.main_task = Impl().GetMainTask();
    env.on_refetch_queued = [&](int64_t) { ++refetches; };
    env.refetch_after_success_ms = 0;
    env.refetch_after_failure_ms = 0;
    KIVO::KivoHallaPreferenceFetch fetch(env);
    if (fetch.FetchPreferenceData() == 0)
        std::abort();
    RunToEnd([&] { return gets + notices + refetches; });
    if (gets < 1 || gets > 2 || notices != 1 || refetches != 1)
        std::abort();
}

void UpdateCheck(const Reply& reply) {
    constexpr int kSource = 3;
    int posts = 0, updates = 0;
    KIVO::KivoUpdateCheckEnv env;
    env.is_inited = [] { return true; };
    env.settings = kivo_fuzz::FreshSettings();
    env.device_id = [] { return std::string("device-1"); };
    env.http_post = [&](const std::string&, const kivo::strutf8&, KIVO::HttpReplyCallback answer) {
        ++posts;
        answer(1, reply.body, reply.error);
    };
    env.runner = Impl().GetRunner();
    env.main_task = Impl().GetMainTask();
    env.on_update = [&](int source, uint32_t, const std::string& info) {
        ++updates;
        rapidjson::Document doc;
        doc.Parse(info.c_str());
        if (source != kSource || doc.HasParseError() || !doc.IsObject())
            std::abort();
        int sources = 0;
        for (const auto& member : doc.GetObject()) {
            if (std::string(member.name.GetString()) == "source")
                sources += member.value.IsInt() && member.value.GetInt() == kSource ? 1 : 2;
        }
        const auto url = doc.FindMember("target_file_url");
        if (sources != 1 || url == doc.MemberEnd() || !url->value.IsString() ||
            url->value.GetStringLength() == 0)
            std::abort();
    };
    KIVO::KivoHallaUpdateCheck check(env);
    if (check.CheckUpdate(kSource) == 0)
        std::abort();
    RunToEnd([&] { return posts + updates; });
    if (posts < 1 || posts > 3 || updates > 1)
        std::abort();
}

void ClientReport(const Reply& reply) {
    int posts = 0, rules = 0;
    KIVO::KivoHallaClientReportEnv env = KIVO::MakeLibraryClientReportEnv();
    env.is_inited = [] { return true; };
    env.user_id = [] { return std::string("7"); };
    env.dispatch_post = [&](const std::string&, const std::string&,
                            KIVO::ClientReportReply answer) {
        ++posts;
        answer(reply.error, reply.body, 1);
    };
    env.notify_app_error = [&](uint32_t, int code) {
        ++rules;
        if (!KIVO::IsAppErrorCode(code))
            std::abort();
    };
    KIVO::KivoHallaClientReport report(env);
    if (report.ClientReport("{\"event\":\"fuzz\"}") == 0)
        std::abort();
    RunToEnd([&] { return posts + rules; });
    if (posts != 1 || rules > 1)
        std::abort();
}

const struct {
    const char* name;
    void (*handle)(const Reply& reply);
} kRows[] = {
    {"preference fetch", PreferenceFetch},
    {"update check", UpdateCheck},
    {"client report", ClientReport},
};

constexpr uint32_t kErrors[] = {0, 1200004, 1101001, 1000000500u};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    constexpr size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);
    const size_t row = data[0] % kRowCount;
    // Most inputs have no transport error; 0xFF loses the body.
    const size_t error = data[0] / kRowCount < 64 ? 0 : (data[0] / kRowCount) % 4;
    Reply reply{kErrors[error], nullptr};
    if (data[0] != 0xFF)
        reply.body =
            std::make_shared<std::string>(reinterpret_cast<const char*>(data) + 1, size - 1);
    kRows[row].handle(reply);
    return 0;
}
