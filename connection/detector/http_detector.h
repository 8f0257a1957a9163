// KIVO::CONNECTION::HTTPDetector: one HTTP probe. Resolves an address (the
// URL's host through the DNS module, or a given host with the system
// resolver), then sends one GET, or a POST with the identity as JSON, through
// the connection layer's HTTP module, connecting to that address. The port is
// the URL's own, else 443 for "https" URLs and 80 for the rest.
//
// Threads: created, started and destroyed on the "net" task; the HTTP
// module's completion is handed back there (post) before anything is read.
// A completion that finds the probe released does nothing. The probe
// callback is called at most once, on the net task.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "connection/detector/detect_probe.h"
#include "connection/http/kivo_http_types.h"

namespace KIVO {
namespace CONNECTION {

class HTTPDetector : public std::enable_shared_from_this<HTTPDetector> {
  public:
    // post runs a job on the net task.
    using Post = std::function<void(const std::function<void()>&)>;

    HTTPDetector(std::shared_ptr<IHttpDnsSource> dns_module, Post post);
    ~HTTPDetector();

    // False for an empty URL or callback, a URL without a host (with the DNS
    // module) or a request the HTTP module refused. No address is reported
    // (1000404) before this returns true.
    bool StartHTTPDetect(uint32_t request_id,
                         const std::string& url,
                         bool use_dns_module,
                         const std::string& host,
                         int32_t port,
                         bool post_json,
                         const DetectProbeCallback& callback);

    // The JSON identity body: {"appid":…,"biz_type":…,"mode":…,"id_name":…,"reqid":…}.
    static std::string BuildIdentityBody(const std::string& request_id);
    // The port a probe of url connects to.
    static int32_t ProbePort(const std::string& url);

  private:
    void OnCompleted(const std::shared_ptr<HttpContext>& context);

    std::shared_ptr<IHttpDnsSource> dns_module_;
    Post post_;
    DetectProbeCallback callback_;
    std::shared_ptr<DetectProbeResult> result_;
    bool post_json_ = false;
    std::string body_;
    int64_t request_ms_ = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
