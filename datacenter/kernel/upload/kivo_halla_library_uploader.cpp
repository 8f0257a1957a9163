#include "datacenter/kernel/upload/kivo_halla_library_uploader.h"

#include <memory>
#include <mutex>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/upload/kivo_halla_upload_library_env.h"
#include "datacenter/kernel/upload/upload_http_transport.h"

namespace KIVO {
namespace {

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
    std::unique_ptr<KivoHallaUploadHttpTransport> http;
    std::unique_ptr<KivoHallaUpload> upload;
};

std::string LibraryUserAgent() {
    kivo::strutf8 agent = GetUserAgent(GetRequestContext().device_id);
    return std::string(agent.c_str(), agent.size());
}

LibraryUploaderParts* BuildParts() {
    auto* parts = new LibraryUploaderParts();
    KivoHallaUploadEnv env = MakeLibraryUploadEnv();
    parts->http.reset(new KivoHallaUploadHttpTransport(env.main_task, &LibraryUserAgent));
    KivoHallaUploadHttpTransport* http = parts->http.get();
    env.direct_post = [http](const std::string& url, const std::string& body,
                             UploadPostReply reply) {
        UploadDirectPost post;
        {
            std::lock_guard<std::mutex> lock(TheHooks().mutex);
            post = TheHooks().post;
        }
        if (post)
            post(url, body, std::move(reply));
        else
            http->Post(url, body, std::move(reply));
    };
    env.direct_put = [http](const std::string& url, const std::vector<std::string>& headers,
                            const std::string& path, UploadPutReply reply) {
        UploadDirectPut put;
        {
            std::lock_guard<std::mutex> lock(TheHooks().mutex);
            put = TheHooks().put;
        }
        if (put)
            put(url, headers, path, std::move(reply));
        else
            http->Put(url, headers, path, std::move(reply));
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
