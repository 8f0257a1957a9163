// The reporter's HTTP sender: one request of a package (or any request
// record) through the connection layer's HTTP module.
//
// Init gets the connection layer's HTTP client, DNS module, worker pool and
// network monitor and starts them (repeated calls are harmless). Send starts
// one request and returns its HTTP sequence number, 0 when it was not started;
// the completion then runs exactly once on the HTTP module's task. Threads:
// Init on the reporter's task; Send from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "connection/http/kivo_http_types.h"

namespace KIVO {
namespace CONNECTION {
class HttpClient;
class KivoConnectionDNS;
class KivoConnectionHttp;
class KivoConnectionMonitor;
class KivoConnectionThreadPool;
}  // namespace CONNECTION
}  // namespace KIVO

namespace kreporter {

// Returned by a request builder for a method it does not know.
constexpr unsigned int kUnknownHttpMethod = 1000;

struct HttpRequest {
    enum Method { kPost = 0, kGet = 1 };
    enum ContentKind { kForm = 0, kJson = 1, kBinary = 2 };

    std::string url;
    std::string body;
    std::map<std::string, std::string> headers;
    int method = kPost;
    int content_kind = kBinary;
    uint32_t tries = 1;
    bool keep_headers = false;
    bool verify_peer = true;
    // Bytes per second granted by the limiter (not applied by itself).
    int allowance = 0;
};

using HttpSendCompletion = std::function<void(std::shared_ptr<KIVO::CONNECTION::HttpContext>)>;

// Fills `client` from `request` as the HTTP module's builder; 0 to send.
unsigned int FillHttpClient(const HttpRequest& request,
                            unsigned int max_send_speed,
                            const std::shared_ptr<KIVO::CONNECTION::HttpClient>& client);

class HttpSender {
  public:
    HttpSender() = default;
    HttpSender(const HttpSender&) = delete;
    HttpSender& operator=(const HttpSender&) = delete;

    void Init();
    // `max_send_speed` in bytes per second, 0 for no limit.
    uint32_t Send(const HttpRequest& request,
                  const HttpSendCompletion& completion,
                  unsigned int max_send_speed);
    // Nothing to stop: requests in flight complete as usual.
    void Shutdown() {}

    int64_t last_send_ms() const { return last_send_ms_.load(); }

  private:
    std::shared_ptr<KIVO::CONNECTION::KivoConnectionHttp> http_;
    std::shared_ptr<KIVO::CONNECTION::KivoConnectionDNS> dns_;
    std::shared_ptr<KIVO::CONNECTION::KivoConnectionThreadPool> pool_;
    std::shared_ptr<KIVO::CONNECTION::KivoConnectionMonitor> monitor_;
    uint32_t monitor_delegate_ = 0;
    std::atomic<int64_t> last_send_ms_{0};
};

}  // namespace kreporter
