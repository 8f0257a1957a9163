#include "datacenter/kernel/upload/kivo_halla_library_uploader.h"

#include <memory>
#include <mutex>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/upload/kivo_halla_upload_library_env.h"

namespace KIVO {
namespace {

// The connection layer's "bad argument": the request was not started.
constexpr uint32_t kNotSent = 1102001;

struct Hooks {
    std::mutex mutex;
    UploadDirectPost post;
    UploadDirectPut put;
    std::function<void(uint32_t, int)> app_error;
};

Hooks& TheHooks() {
    static Hooks* hooks = new Hooks();
    return *hooks;
}

struct LibraryUploaderParts {
    UTILS::CKivoQueueRunner runner;
    std::unique_ptr<KivoHallaUpload> upload;
};

LibraryUploaderParts* BuildParts() {
    auto* parts = new LibraryUploaderParts();
    KivoHallaUploadEnv env = MakeLibraryUploadEnv();
    CKIVOTaskBase* main = env.main_task;
    UTILS::CKivoQueueRunner* runner = &parts->runner;
    env.direct_post = [main, runner](const std::string& url, const std::string& body,
                                     UploadPostReply reply) {
        UploadDirectPost post;
        {
            std::lock_guard<std::mutex> lock(TheHooks().mutex);
            post = TheHooks().post;
        }
        if (post)
            post(url, body, std::move(reply));
        else
            runner->post_job([reply] { reply(kNotSent, nullptr, 0); }, main);
    };
    env.direct_put = [main, runner](const std::string& url, const std::vector<std::string>& headers,
                                    const std::string& path, UploadPutReply reply) {
        UploadDirectPut put;
        {
            std::lock_guard<std::mutex> lock(TheHooks().mutex);
            put = TheHooks().put;
        }
        if (put)
            put(url, headers, path, std::move(reply));
        else
            runner->post_job([reply] { reply(kNotSent); }, main);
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
    parts->upload.reset(new KivoHallaUpload(env));
    return parts;
}

}  // namespace

KivoHallaUpload& LibraryUploader() {
    // Never destroyed: replies may still arrive while the process exits.
    static LibraryUploaderParts* parts = BuildParts();
    return *parts->upload;
}

void SetLibraryUploaderTransport(UploadDirectPost post, UploadDirectPut put) {
    std::lock_guard<std::mutex> lock(TheHooks().mutex);
    TheHooks().post = std::move(post);
    TheHooks().put = std::move(put);
}

void SetLibraryUploaderAppErrorHandler(std::function<void(uint32_t seq, int code)> handler) {
    std::lock_guard<std::mutex> lock(TheHooks().mutex);
    TheHooks().app_error = std::move(handler);
}

}  // namespace KIVO
