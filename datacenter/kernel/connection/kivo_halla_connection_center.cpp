/*
 * Sends HTTP requests through the connection layer and brings their answers back to the reply
 * task. Init starts the shared modules and fixes the route; HttpDispatchPost then picks an
 * injected route, the agent or a direct post, and the direct methods all go through StartDirect.
 * Completions turn the context into an error code with ReplyError and hand the caller's callback
 * to Deliver. The mutex guards the wiring and is not recursive, so methods copy what they need
 * under it and call callbacks after releasing it. Completions capture this, so the centre must
 * outlive its requests.
 */
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"

#include <cstring>

#include "base/task/kivo_queue_runner.h"
#include "connection/agent/kivo_connection_agent.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/http/kivo_http_client.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

using CONNECTION::HttpClient;
using CONNECTION::HttpContext;
using CONNECTION::HttpRequestConfig;
using CONNECTION::KivoConnectionHttp;

namespace {

constexpr unsigned kConnectTimeoutMs = 30000;
constexpr unsigned kPutConnectTimeoutMs = 60000;

// Agent and direct requests share these options; only keep_headers differs, and it is true for GET
// alone.
HttpRequestConfig Options(bool keepHeaders) {
    HttpRequestConfig config;
    config.allow_host_fallback = true;
    config.priority_low = false;
    config.keep_headers = keepHeaders;
    config.max_tries = 6;
    return config;
}

std::string Text(const kivo::strutf8& text) {
    return std::string(text.c_str(), text.size());
}

// Adapts a reply without headers to the form StartDirect takes. The wrapper itself is never null,
// so StartDirect's own null test passes and a missing reply has to be caught here.
HttpGetReplyCallback IgnoringHeaders(HttpReplyCallback reply) {
    return [reply](uint32_t seq, std::shared_ptr<std::string>, std::shared_ptr<std::string> body,
                   uint32_t error) {
        if (reply)
            reply(seq, body, error);
    };
}

}  // namespace

HallaConnectionCenter::HallaConnectionCenter() = default;
HallaConnectionCenter::~HallaConnectionCenter() = default;

void HallaConnectionCenter::SetSettings(std::shared_ptr<KivoHallaSettings> settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = std::move(settings);
}

void HallaConnectionCenter::SetReplyTask(UTILS::CKivoQueueRunner* runner, CKIVOTaskBase* task) {
    std::lock_guard<std::mutex> lock(mutex_);
    runner_ = runner;
    reply_task_ = task;
}

void HallaConnectionCenter::SetUserAgent(const std::string& userAgent) {
    std::lock_guard<std::mutex> lock(mutex_);
    user_agent_ = userAgent;
}

// Returns a shared pointer copy, so the caller can use the settings without the lock and they stay
// alive if SetSettings replaces them meanwhile.
std::shared_ptr<KivoHallaSettings> HallaConnectionCenter::Settings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
}

std::string HallaConnectionCenter::UserAgent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return user_agent_;
}

// The checks go by precedence: missing settings, the disable switch and the test environment each
// rule the agent out before the dispatch value is read, and of those values only 2 selects it.
bool HallaConnectionCenter::IsAgentMode() {
    auto settings = Settings();
    if (!settings)
        return false;
    if (settings->IsDisableAgentMode()) {
        DCS_INFO("disable agent mode");
        return false;
    }
    if (settings->IsTestEnv()) {
        DCS_INFO("select not agent mode");
        return false;
    }
    const bool agent = settings->GetUnifyDispatch() == 2;
    DCS_INFO("select agent mode : %s", agent ? "yes" : "no");
    return agent;
}

bool HallaConnectionCenter::Init() {
    // A repeated call changes nothing; new settings affect the route only after UnInit and another
    // Init.
    if (inited_)
        return true;
    // Fetched before the block below because Settings() takes the same mutex and would deadlock
    // inside it.
    auto settings = Settings();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dns_ = CONNECTION::KivoConnectionDNS::GetInstance();
        http_ = KivoConnectionHttp::GetInstance();
        agent_ = CONNECTION::KivoConnectionAgent::GetInstance();
        pool_ = CONNECTION::KivoConnectionThreadPool::GetInstance();
    }
    pool_->Init(15, 60000);
    // A failure leaves inited_ false, so agent and direct sends keep answering
    // kConnectionNotStarted and a later Init runs all the steps again.
    if (dns_->Init() != 0 || http_->Init() != 0)
        return false;
    // The HTTP module takes authorities only once it runs.
    const std::string extra_ca = Builtins()->extra_root_ca_pem;
    // A refused certificate is only logged; Init carries on without it.
    if (!extra_ca.empty() && http_->SetRootCertificate(extra_ca) != 0)
        DCS_ERROR("[Init], extra root authorities refused");
    // Decided once and stored, so HttpDispatchPost does not re-read the settings for each request.
    agent_mode_ = IsAgentMode();
    if (agent_mode_) {
        if (agent_->Init() != 0)
            return false;
        CONNECTION::KivoAppInfo info;
        info.app_id = settings ? settings->GetQUICAppID() : 0;
        info.biz_type = 0;
        // The conditional applies to the whole && expression: alpha gives 0, and anything else,
        // missing settings included, gives 1.
        info.mode = settings && settings->IsAlphaEnv() ? 0 : 1;
        DCS_INFO(info.mode == 0 ? "[Init], agent_mode KivoAgentModeType::Test alpha"
                                : "[Init], agent_mode KivoAgentModeType::Online");
        agent_->SetAppInfo(info);
        if (settings) {
            agent_->SetNetAgentDefaultDomain(settings->GetDefNetAgentDomain());
            agent_->SetNetAgentBackupInfo(settings->GetNetAgentBackupInfo());
        }
        agent_->SetDispatchResult(nullptr);
        // HttpAgentPost reads service_ under this lock from any thread, so the write needs it too.
        std::lock_guard<std::mutex> lock(mutex_);
        service_ = settings && settings->IsPedalyx() ? "pedalyx" : "sorvel";
    }
    if (settings) {
        // The resolver gets bare host names. An entry that is empty or lacks a scheme is logged by
        // GetBaseUrl and passed on as an empty name.
        for (const std::string& url :
             {settings->GetMainDomainHost(""), settings->GetReportHost(), settings->GetUpdateHost(),
              settings->GetPushHost(), settings->GetFeedBackDomainHost("")})
            dns_->PreResolveDomain(GetBaseUrl(url));
    }
    // Set last, so that a sender on another thread sees the centre as ready only after the modules
    // have started.
    inited_ = true;
    return true;
}

void HallaConnectionCenter::UnInit() {
    if (!inited_)
        return;
    // The agent was started only in agent mode, so it is stopped only then.
    if (agent_mode_)
        agent_->UnInit();
    http_->UnInit();
    dns_->UnInit();
    pool_->UnInit();
    inited_ = false;
}

std::string HallaConnectionCenter::GetBaseUrl(const std::string& url) {
    if (url.empty()) {
        DCS_ERROR("%s, no url", "GetBaseUrl");
        return std::string();
    }
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        DCS_ERROR("%s, invalid url: %s", "GetBaseUrl", url.c_str());
        return std::string();
    }
    // Skips the three characters of the separator: for an https URL find returns 5 and the host
    // starts at 8. Without a later slash, the rest of the URL is taken.
    const size_t start = scheme + 3;
    const size_t slash = url.find('/', start);
    std::string authority =
        url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Cuts the port off, since the resolver wants only the name.
    const size_t colon = authority.find(':');
    if (colon != std::string::npos)
        authority.resize(colon);
    return authority;
}

// A connection error wins over any status. Only 200 counts as success, so 204 becomes 1000000204.
// The low nine bits of 1000000000 are zero and the tenth is set, which is why an OR would hold
// only for statuses below 512.
uint32_t HallaConnectionCenter::ReplyError(const HttpContext& context) {
    if (context.error != 0)
        return context.error;
    // Addition: an OR would corrupt statuses of 512 and above.
    return context.status == 200 ? 0 : 1000000000u + static_cast<uint32_t>(context.status);
}

// Copies the two pointers under the lock but runs the job after releasing it, so a reply that
// sends another request does not deadlock. Both runner and task must be set; otherwise the job
// runs right here.
void HallaConnectionCenter::Deliver(const std::function<void()>& job) {
    UTILS::CKivoQueueRunner* runner;
    CKIVOTaskBase* task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        runner = runner_;
        task = reply_task_;
    }
    if (runner && task)
        UTILS::CKivoQueueRunner::run_job(runner, job, task);
    else
        job();
}

void HallaConnectionCenter::SetDispatchRoute(DispatchRoute route) {
    std::lock_guard<std::mutex> lock(mutex_);
    route_ = std::move(route);
}

// Tries the choices in a fixed order: empty input, injected route, agent, direct post. Exactly one
// branch takes the reply, which is why it can be moved into each.
void HallaConnectionCenter::HttpDispatchPost(const std::string& path,
                                             const kivo::strutf8& body,
                                             HttpReplyCallback reply) {
    if (path.empty() || body.size() == 0) {
        DCS_ERROR("%s, data or api is empty", "HttpDispatchPost");
        if (reply)
            reply(0, nullptr, kConnectionEmptyRequest);
        return;
    }
    DispatchRoute route;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied so that the route runs without the lock and may itself call back into the centre.
        route = route_;
    }
    // Tested before the mode and without looking at inited_, so an injected route also works when
    // Init has not run.
    if (route) {
        route(path, body, std::move(reply));
        return;
    }
    if (agent_mode_) {
        HttpAgentPost(path, body, std::move(reply));
        return;
    }
    auto settings = Settings();
    HttpDirectPost(settings ? settings->GetMainDomainHost(path) : path, body, std::move(reply));
}

void HallaConnectionCenter::HttpAgentPost(const std::string& path,
                                          const kivo::strutf8& body,
                                          HttpReplyCallback reply) {
    auto settings = Settings();
    CONNECTION::NetAgentHttpRequest request;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request.service = service_;
    }
    // The agent gets a path with a leading slash: "config/getv2" becomes "/config/getv2", and a
    // path that already has one is left alone.
    request.path = !path.empty() && path[0] == '/' ? path : "/" + path;
    // A numeric user id of 0 means there is no user yet, and the default id is sent in its place.
    if (settings)
        request.user_id =
            settings->GetUintUserID() != 0 ? settings->GetUserID() : settings->GetDefUserID();
    request.headers["Content-Type"] = "application/json";
    request.headers["charset"] = "utf-8";
    request.headers["User_Agent"] = UserAgent();
    // Copies up to the first zero byte, so the body must be text.
    request.body.assign(body.c_str(), std::strlen(body.c_str()));

    std::shared_ptr<CONNECTION::KivoConnectionAgent> agent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        agent = agent_;
    }
    // Stays 0 if the centre is not initialised, there is no agent, or the agent refuses the
    // request; the single test below covers all three.
    unsigned seq = 0;
    if (inited_ && agent) {
        seq = agent->StartHttpRequest(
            request,
            [this, reply](std::shared_ptr<HttpContext> context) {
                const uint32_t error = ReplyError(*context);
                // This is the connection layer's number, not the caller's request seq; a caller
                // that needs its own must capture it, as SendConfigRequest does.
                const uint32_t id = context->seq;
                std::shared_ptr<std::string> text = context->body;
                Deliver([reply, id, text, error] {
                    if (reply)
                        reply(id, text, error);
                });
            },
            Options(false));
    }
    if (seq == 0) {
        DCS_ERROR("%s, request not started: %s", "HttpAgentPost", request.path.c_str());
        Deliver([reply] {
            if (reply)
                reply(0, nullptr, kConnectionNotStarted);
        });
    }
}

// Common path of the direct methods. build sets up the client and starts the operation; this
// method adds the user agent, the completion and the answer for a request that could not start.
void HallaConnectionCenter::StartDirect(DirectBuild build,
                                        bool keepHeaders,
                                        HttpGetReplyCallback reply) {
    std::shared_ptr<KivoConnectionHttp> http;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        http = http_;
    }
    uint32_t seq = 0;
    if (inited_ && http) {
        const std::string agent = UserAgent();
        // Owns copies of the strings and a share of the HTTP module, so it does not rely on the
        // sender's arguments when it runs. The user agent is the one in force at the time of the
        // call.
        auto builder = [http, build, agent](unsigned int, std::shared_ptr<HttpClient> client) {
            if (!agent.empty())
                http->HttpClientSetUserAgent(client, agent);
            return static_cast<unsigned int>(build(*http, client));
        };
        auto completion = [this, reply](std::shared_ptr<HttpContext> context) {
            const uint32_t error = ReplyError(*context);
            const uint32_t id = context->seq;
            // Headers and body are taken out as shared pointers, so the job carries them to the
            // reply task without holding the context.
            std::shared_ptr<std::string> headers = context->headers;
            std::shared_ptr<std::string> body = context->body;
            Deliver([reply, id, headers, body, error] {
                if (reply)
                    reply(id, headers, body, error);
            });
        };
        seq = http->StartRequest(builder, completion, Options(keepHeaders));
    }
    // Also goes through Deliver, so the caller gets this failure on the same task as an ordinary
    // reply.
    if (seq == 0) {
        DCS_ERROR("%s, request not started", "HttpDirect");
        Deliver([reply] {
            if (reply)
                reply(0, nullptr, nullptr, kConnectionNotStarted);
        });
    }
}

void HallaConnectionCenter::HttpDirectPost(const std::string& url,
                                           const kivo::strutf8& body,
                                           HttpReplyCallback reply) {
    // Copied because the builder may run after the caller's body is gone; the size is passed on,
    // so zero bytes survive.
    const std::string data = Text(body);
    StartDirect(
        [url, data](KivoConnectionHttp& http, std::shared_ptr<HttpClient> client) {
            http.HttpClientSetConnectTimeout(client, kConnectTimeoutMs);
            return http.HttpClientPost(client, url, data);
        },
        false, IgnoringHeaders(std::move(reply)));
}

// Asks for the response headers to be kept, because its reply is the one that hands them to the
// caller.
void HallaConnectionCenter::HttpDirectGet(const std::string& url, HttpGetReplyCallback reply) {
    StartDirect(
        [url](KivoConnectionHttp& http, std::shared_ptr<HttpClient> client) {
            http.HttpClientSetConnectTimeout(client, kConnectTimeoutMs);
            return http.HttpClientGet(client, url);
        },
        true, std::move(reply));
}

void HallaConnectionCenter::HttpDirectPut(const std::string& url,
                                          const std::vector<kivo::strutf8>& headers,
                                          const kivo::strutf8& localPath,
                                          HttpReplyCallback reply) {
    std::vector<std::string> lines;
    for (const kivo::strutf8& line : headers)
        lines.push_back(Text(line));
    // Only the path is captured, not the content, so the file must still exist when the request is
    // sent.
    const std::string path = Text(localPath);
    StartDirect(
        [url, lines, path](KivoConnectionHttp& http, std::shared_ptr<HttpClient> client) {
            for (const std::string& line : lines)
                http.HttpClientAddHeader(client, line);
            http.HttpClientSetConnectTimeout(client, kPutConnectTimeoutMs);
            return http.HttpClientPut(client, url, path);
        },
        false, IgnoringHeaders(std::move(reply)));
}

void HallaConnectionCenter::HttpDirectMultiPost(const std::string& url,
                                                const std::map<kivo::strutf8, kivo::strutf8>& parts,
                                                const kivo::strutf8& partName,
                                                const kivo::strutf8& remoteName,
                                                const kivo::strutf8& localPath,
                                                HttpReplyCallback reply) {
    std::vector<std::pair<std::string, std::string>> data;
    // The map is walked in key order, so the text parts are added sorted by name.
    for (const auto& part : parts)
        data.emplace_back(Text(part.first), Text(part.second));
    const std::string name = Text(partName), remote = Text(remoteName), path = Text(localPath);
    StartDirect(
        [url, data, name, remote, path](KivoConnectionHttp& http,
                                        std::shared_ptr<HttpClient> client) {
            http.HttpClientSetConnectTimeout(client, kConnectTimeoutMs);
            for (const auto& part : data)
                http.HttpClientAddMultiDataPart(client, part.first, part.second);
            // Added after the text parts, so a server reading the form in order knows the fields
            // before the file arrives.
            http.HttpClientAddMultiFilePart(client, name, remote, path);
            return http.HttpClientMultiPost(client, url);
        },
        false, IgnoringHeaders(std::move(reply)));
}

}  // namespace KIVO
