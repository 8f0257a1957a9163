#include "docsview/conversion/kivo_doc_channel.h"

#include "connection/http/kivo_connection_http.h"
#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_settings.h"

namespace KIVO {
namespace {

const char kTag[] = "KEY_LOCAL";
constexpr size_t kShortestAddress = 16;
constexpr uint32_t kHttpTooManyRequests = 1300429;

std::string WithoutQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}

}  // namespace

KivoDocChannel::KivoDocChannel(std::shared_ptr<KivoSettings> settings,
                               std::shared_ptr<CONNECTION::KivoConnectionHttp> http)
    : settings_(std::move(settings)), http_(std::move(http)) {}

uint32_t KivoDocChannel::Send(const DocParams& params,
                              const std::string& path,
                              DocCompletion completion) {
    const std::string body = DocParamsToBody(params);
    const std::string url = settings_ ? settings_->GetDocDomainHost(path) : std::string();
    if (url.size() < kShortestAddress || body.empty()) {
        KIVO_DOCS_LOG(1, kTag, "invalid get url: %s, or lost request params: %zu bytes",
                      WithoutQuery(url).c_str(), body.size());
        return kDocLayerNotSent;
    }
    auto http = http_ ? http_ : CONNECTION::KivoConnectionHttp::GetInstance();
    if (!http)
        return kDocLayerNotSent;
    KIVO_DOCS_LOG(3, kTag, "content: %zu bytes to %s", body.size(), WithoutQuery(url).c_str());
    std::weak_ptr<CONNECTION::KivoConnectionHttp> weak = http;
    auto builder = [weak, url, body](unsigned int, std::shared_ptr<CONNECTION::HttpClient> client) {
        auto strong = weak.lock();
        return strong ? static_cast<unsigned int>(strong->HttpClientPost(client, url, body)) : 1u;
    };
    auto done = [completion](std::shared_ptr<CONNECTION::HttpContext> context) {
        if (!completion)
            return;
        if (!context) {
            completion(0, kDocLayerNotSent, nullptr);
            return;
        }
        const uint32_t code = context->error == kHttpTooManyRequests ? kDocLayerBusy : context->error;
        completion(context->seq, code, context->body);
    };
    CONNECTION::HttpRequestConfig config;
    config.max_tries = 6;
    const uint32_t seq = http->StartRequest(builder, done, config);
    if (seq == 0) {
        KIVO_DOCS_LOG(1, kTag, "request not started: %s", WithoutQuery(url).c_str());
        return kDocLayerNotSent;
    }
    return seq;
}

}  // namespace KIVO
