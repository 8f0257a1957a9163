#include "datacenter/kernel/report/kivo_halla_library_client_report.h"

#include <memory>
#include <mutex>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/report/kivo_halla_client_report_library_env.h"

namespace KIVO {
namespace {

// The connection layer's "bad argument": the request was not started.
constexpr uint32_t kNotSent = 1102001;

struct Hooks {
    std::mutex mutex;
    ClientReportDispatch dispatch;
    std::function<void(uint32_t, int)> app_error;
};

Hooks& TheHooks() {
    static Hooks* hooks = new Hooks();
    return *hooks;
}

struct Parts {
    UTILS::CKivoQueueRunner runner;
    std::unique_ptr<KivoHallaClientReport> report;
};

Parts* BuildParts() {
    auto* parts = new Parts();
    KivoHallaClientReportEnv env = MakeLibraryClientReportEnv();
    CKIVOTaskBase* main = env.main_task;
    UTILS::CKivoQueueRunner* runner = &parts->runner;
    env.dispatch_post = [main, runner](const std::string& path, const std::string& body,
                                       ClientReportReply reply) {
        ClientReportDispatch dispatch;
        {
            std::lock_guard<std::mutex> lock(TheHooks().mutex);
            dispatch = TheHooks().dispatch;
        }
        if (dispatch)
            dispatch(path, body, std::move(reply));
        else
            runner->post_job([reply] { reply(kNotSent, nullptr, 0); }, main);
    };
    env.notify_app_error = [](uint32_t seq, int code) {
        std::function<void(uint32_t, int)> handler;
        {
            std::lock_guard<std::mutex> lock(TheHooks().mutex);
            handler = TheHooks().app_error;
        }
        if (handler)
            handler(seq, code);
    };
    parts->report.reset(new KivoHallaClientReport(env));
    return parts;
}

}  // namespace

KivoHallaClientReport& LibraryClientReport() {
    // Never destroyed: replies may still arrive while the process exits.
    static Parts* parts = BuildParts();
    return *parts->report;
}

void SetLibraryClientReportTransport(ClientReportDispatch dispatch) {
    std::lock_guard<std::mutex> lock(TheHooks().mutex);
    TheHooks().dispatch = std::move(dispatch);
}

void SetLibraryClientReportAppErrorHandler(std::function<void(uint32_t seq, int code)> handler) {
    std::lock_guard<std::mutex> lock(TheHooks().mutex);
    TheHooks().app_error = std::move(handler);
}

}  // namespace KIVO
