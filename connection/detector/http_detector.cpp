#include "connection/detector/http_detector.h"

#include <cstdlib>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "HttpDetect";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

HTTPDetector::HTTPDetector(std::shared_ptr<IHttpDnsSource> dns_module, Post post)
    : dns_module_(std::move(dns_module)), post_(std::move(post)) {}

HTTPDetector::~HTTPDetector() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HTTPDetector::~HTTPDetector]");
}

int32_t HTTPDetector::ProbePort(const std::string& url) {
    const std::string own = KIVO::AV::GetUrlPort(url);
    if (!own.empty()) {
        char* end = nullptr;
        const long value = std::strtol(own.c_str(), &end, 10);
        if (end && *end == '\0' && value > 0 && value <= 65535)
            return static_cast<int32_t>(value);
    }
    return StartsWith(url, "https") ? 443 : 80;
}

std::string HTTPDetector::BuildIdentityBody(const std::string& request_id) {
    const DetectIdentity identity;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    writer.Key("appid");
    writer.Uint(identity.app_id);
    writer.Key("biz_type");
    writer.Int(identity.biz_type);
    writer.Key("mode");
    writer.Int(identity.mode);
    writer.Key("id_name");
    writer.String("");
    writer.Key("reqid");
    writer.String(request_id.c_str(), static_cast<rapidjson::SizeType>(request_id.size()));
    writer.EndObject();
    return std::string(text.GetString(), text.GetSize());
}

bool HTTPDetector::StartHTTPDetect(uint32_t request_id,
                                   const std::string& url,
                                   bool use_dns_module,
                                   const std::string& host,
                                   int32_t port,
                                   bool post_json,
                                   const DetectProbeCallback& callback) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[HTTPDetector::StartHTTPDetect] detectUrl %s uPort=%u", url.c_str(),
              static_cast<unsigned>(port));
    if (url.empty() || !callback)
        return false;
    const int32_t probe_port = ProbePort(url);
    const std::string lookup = use_dns_module ? KIVO::AV::GetBaseUrl(url) : host;
    if (use_dns_module && lookup.empty())
        return false;
    auto keep = shared_from_this();
    callback_ = callback;
    post_json_ = post_json;
    result_ = std::make_shared<DetectProbeResult>();
    result_->request_id = request_id;
    result_->start_ms = kivo_gettimeofday_millisecond();

    DetectAddress address;
    DNSData dns;
    bool found = false;
    if (use_dns_module) {
        found = ResolveDetectHost(dns_module_.get(), true, lookup, &address, &dns);
        result_->dns_begin_ms = dns.start_time;
        result_->dns_end_ms = dns.end_time;
        result_->port = probe_port;
    } else {
        found = ResolveDetectHost(nullptr, false, lookup, &address);
        if (found) {
            result_->dns_begin_ms = result_->dns_end_ms = kivo_gettimeofday_millisecond();
            result_->port = probe_port;
        }
    }
    if (!found) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[HTTPDetector::StartHTTPDetect] cannot get domain %s dns info", lookup.c_str());
        EndProbe(&callback_, result_, kDetectNoAddress);
        return true;
    }
    result_->ip = address.ip;
    if (post_json)
        body_ = BuildIdentityBody(KIVO::BASE::KivoGetRequestID());

    auto http = KivoConnectionHttp::GetInstance();
    if (!http)
        return false;
    const std::string body = body_;
    const bool as_post = post_json && !body.empty();
    HttpBuilder builder = [url, address, probe_port, as_post, body](
                              unsigned, std::shared_ptr<HttpClient> client) -> unsigned {
        if (!address.ip.empty())
            client->SetConnectIP(address.ip, address.family, static_cast<uint16_t>(probe_port));
        if (as_post) {
            client->SetContentType("application/json; charset=utf-8");
            return static_cast<unsigned>(client->Post(url, body.data(), body.size()));
        }
        client->SetUrl(url);
        return 0;
    };
    std::weak_ptr<HTTPDetector> weak = shared_from_this();
    Post post = post_;
    HttpCompletion completion = [weak, post](std::shared_ptr<HttpContext> context) {
        post([weak, context] {
            if (auto self = weak.lock())
                self->OnCompleted(context);
        });
    };
    HttpRequestConfig config;
    config.allow_host_fallback = true;
    config.priority_low = false;
    config.keep_headers = false;
    config.max_tries = 1;
    request_ms_ = kivo_gettimeofday_millisecond();
    return http->StartRequest(builder, completion, config) != 0;
}

void HTTPDetector::OnCompleted(const std::shared_ptr<HttpContext>& context) {
    if (!context || !callback_)
        return;
    auto keep = shared_from_this();
    if (context->error == 0 && post_json_ && !body_.empty() && context->body) {
        KivoDetectItem item;
        item.code = 0;
        item.send_time_ms = request_ms_;
        item.recv_time_ms = kivo_gettimeofday_millisecond();
        item.payload = *context->body;
        result_->items.push_back(std::move(item));
    }
    EndProbe(&callback_, result_, static_cast<int32_t>(context->error));
}

}  // namespace CONNECTION
}  // namespace KIVO
