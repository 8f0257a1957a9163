#include "datacenter/kernel/reporter/http_sender.h"

#include "base/thread/kivo_time.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/http/kivo_http_codes.h"
#include "connection/monitor/kivo_connection_monitor.h"
#include "connection/pool/kivo_connection_thread_pool.h"

namespace kreporter {
namespace {

constexpr int kPoolTasks = 15;
constexpr int kPoolIdleExitMs = 60000;

const char* ContentTypeOf(int kind) {
    switch (kind) {
        case HttpRequest::kForm:
            return "application/x-www-form-urlencoded";
        case HttpRequest::kJson:
            return "application/json; charset=utf-8";
        case HttpRequest::kBinary:
            return "application/octet-stream";
        default:
            return nullptr;
    }
}

}  // namespace

unsigned int FillHttpClient(const HttpRequest& request,
                            unsigned int max_send_speed,
                            const std::shared_ptr<KIVO::CONNECTION::HttpClient>& client) {
    std::shared_ptr<KIVO::CONNECTION::KivoConnectionHttp> http =
        KIVO::CONNECTION::KivoConnectionHttp::GetInstance();
    if (!http)
        return KIVO::CONNECTION::kHttpNotStarted;
    for (const auto& header : request.headers)
        http->HttpClientAddHeader(client, header.first + ":" + header.second);
    http->HttpClientSetSSLVerify(client, request.verify_peer);
    if (max_send_speed != 0)
        http->HttpClientSetMaxSendSpeed(client, max_send_speed);
    if (const char* type = ContentTypeOf(request.content_kind))
        http->HttpClientSetContentType(client, type);
    int prepared;
    if (request.method == HttpRequest::kGet)
        prepared = http->HttpClientGet(client, request.url);
    else if (request.method == HttpRequest::kPost)
        prepared = http->HttpClientPost(client, request.url, request.body);
    else
        return kUnknownHttpMethod;
    return static_cast<unsigned int>(prepared);
}

void HttpSender::Init() {
    using namespace KIVO::CONNECTION;
    http_ = KivoConnectionHttp::GetInstance();
    dns_ = KivoConnectionDNS::GetInstance();
    pool_ = KivoConnectionThreadPool::GetInstance();
    if (!monitor_) {
        monitor_ = KivoConnectionMonitor::GetInstance();
        if (monitor_)
            monitor_delegate_ = monitor_->RegisterMonitorDelegate([](KivoConnectionNetType) {});
    }
    if (pool_)
        pool_->Init(kPoolTasks, kPoolIdleExitMs);
    if (dns_)
        dns_->Init();
    if (http_) {
        http_->Init();
        http_->SetRequestFreqLimit(0);
    }
}

uint32_t HttpSender::Send(const HttpRequest& request,
                          const HttpSendCompletion& completion,
                          unsigned int max_send_speed) {
    std::shared_ptr<KIVO::CONNECTION::KivoConnectionHttp> http =
        http_ ? http_ : KIVO::CONNECTION::KivoConnectionHttp::GetInstance();
    if (!http)
        return 0;
    last_send_ms_.store(kivo_gettimeofday_millisecond());
    auto copy = std::make_shared<HttpRequest>(request);
    KIVO::CONNECTION::HttpRequestConfig config;
    config.allow_host_fallback = true;
    config.priority_low = false;
    config.keep_headers = request.keep_headers;
    config.max_tries = request.tries;
    return http->StartRequest(
        [copy, max_send_speed](unsigned int, std::shared_ptr<KIVO::CONNECTION::HttpClient> client) {
            return FillHttpClient(*copy, max_send_speed, client);
        },
        completion, config);
}

}  // namespace kreporter
