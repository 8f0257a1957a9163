// Direct POST and PUT of the uploader over the connection layer's HTTP
// module, the way the connection centre sends its direct requests: the
// library's User-Agent, connect time-outs of 30 s (POST) and 60 s (PUT), and
// every completion handed to the main task. A request the module does not
// start is answered at once (1102001 on the main task), so every send gets
// exactly one reply.
//
// Header-only on purpose: only the programs that send through the HTTP
// module link it.
//
// Threads: any; completions run on the main task. The module must be
// initialised by its owner. Completions arriving after the object is gone
// still run (they hold what they need), but queued ones are skipped once
// the object's runner is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/http/kivo_http_codes.h"
#include "datacenter/kernel/upload/kivo_halla_upload_env.h"

namespace KIVO {

class KivoHallaUploadHttpTransport {
  public:
    // `user_agent` is read for every request (the device id comes with init).
    KivoHallaUploadHttpTransport(CKIVOTaskBase* main_task, std::function<std::string()> user_agent);
    ~KivoHallaUploadHttpTransport();
    KivoHallaUploadHttpTransport(const KivoHallaUploadHttpTransport&) = delete;
    KivoHallaUploadHttpTransport& operator=(const KivoHallaUploadHttpTransport&) = delete;

    void Post(const std::string& url, const std::string& body, UploadPostReply reply);
    void Put(const std::string& url,
             const std::vector<std::string>& headers,
             const std::string& path,
             UploadPutReply reply);
    // Fills env.direct_post and env.direct_put with this transport.
    void Attach(KivoHallaUploadEnv& env);

  private:
    CKIVOTaskBase* main_task_;
    std::function<std::string()> user_agent_;
    std::shared_ptr<UTILS::CKivoQueueRunner> runner_;
};

namespace upload_http_detail {

// A context without an error code but another status than 200 gets
// 1000000000 plus the status.
inline uint32_t ReplyError(const CONNECTION::HttpContext& context) {
    if (context.error != 0)
        return context.error;
    return context.status == 200 ? 0 : 1000000000u + static_cast<uint32_t>(context.status);
}

}  // namespace upload_http_detail

inline KivoHallaUploadHttpTransport::KivoHallaUploadHttpTransport(
    CKIVOTaskBase* main_task,
    std::function<std::string()> user_agent)
    : main_task_(main_task),
      user_agent_(std::move(user_agent)),
      runner_(std::make_shared<UTILS::CKivoQueueRunner>()) {}

inline KivoHallaUploadHttpTransport::~KivoHallaUploadHttpTransport() = default;

inline void KivoHallaUploadHttpTransport::Attach(KivoHallaUploadEnv& env) {
    env.direct_post = [this](const std::string& url, const std::string& body,
                             UploadPostReply reply) { Post(url, body, std::move(reply)); };
    env.direct_put = [this](const std::string& url, const std::vector<std::string>& headers,
                            const std::string& path,
                            UploadPutReply reply) { Put(url, headers, path, std::move(reply)); };
}

inline void KivoHallaUploadHttpTransport::Post(const std::string& url,
                                               const std::string& body,
                                               UploadPostReply reply) {
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http =
        CONNECTION::KivoConnectionHttp::GetInstance();
    std::weak_ptr<UTILS::CKivoQueueRunner> runner = runner_;
    CKIVOTaskBase* main = main_task_;
    std::string agent = user_agent_ ? user_agent_() : std::string();
    auto builder = [http, url, body, agent](unsigned int,
                                            std::shared_ptr<CONNECTION::HttpClient> client) {
        if (!agent.empty())
            http->HttpClientSetUserAgent(client, agent);
        http->HttpClientSetConnectTimeout(client, 30000);
        return static_cast<unsigned int>(http->HttpClientPost(client, url, body));
    };
    auto completion = [runner, main, reply](std::shared_ptr<CONNECTION::HttpContext> context) {
        uint32_t error = upload_http_detail::ReplyError(*context);
        std::shared_ptr<std::string> text = context->body;
        uint32_t seq = context->seq;
        UTILS::CKivoQueueRunner::run_job(
            runner.lock().get(), [reply, error, text, seq] { reply(error, text, seq); }, main);
    };
    CONNECTION::HttpRequestConfig config;
    config.max_tries = 6;
    if (!http || http->StartRequest(builder, completion, config) == 0) {
        runner_->post_job([reply] { reply(CONNECTION::kHttpBadArgument, nullptr, 0); }, main_task_);
    }
}

inline void KivoHallaUploadHttpTransport::Put(const std::string& url,
                                              const std::vector<std::string>& headers,
                                              const std::string& path,
                                              UploadPutReply reply) {
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http =
        CONNECTION::KivoConnectionHttp::GetInstance();
    std::weak_ptr<UTILS::CKivoQueueRunner> runner = runner_;
    CKIVOTaskBase* main = main_task_;
    std::string agent = user_agent_ ? user_agent_() : std::string();
    auto builder = [http, url, headers, path, agent](
                       unsigned int, std::shared_ptr<CONNECTION::HttpClient> client) {
        if (!agent.empty())
            http->HttpClientSetUserAgent(client, agent);
        for (const std::string& line : headers)
            http->HttpClientAddHeader(client, line);
        http->HttpClientSetConnectTimeout(client, 60000);
        return static_cast<unsigned int>(http->HttpClientPut(client, url, path));
    };
    auto completion = [runner, main, reply](std::shared_ptr<CONNECTION::HttpContext> context) {
        uint32_t code = upload_http_detail::ReplyError(*context);
        UTILS::CKivoQueueRunner::run_job(
            runner.lock().get(), [reply, code] { reply(code); }, main);
    };
    CONNECTION::HttpRequestConfig config;
    config.max_tries = 1;
    if (!http || http->StartRequest(builder, completion, config) == 0)
        runner_->post_job([reply] { reply(CONNECTION::kHttpBadArgument); }, main_task_);
}

}  // namespace KIVO
