// KIVO::LOGGER::KivoLogConnectionCenter: the logger's HTTP transport, a POST
// of a text and a PUT of a local file to full URLs over the connection
// layer's process-wide HTTP client. Every request gets exactly one result,
// on the logger's worker task: 0 for HTTP 200, else the connection layer's
// code (a request the client refuses to start: 1102001).
//
// The centre never shuts the shared HTTP client down: the document
// library's own requests use it too, and its owner ends it. After UnInit
// the next request initialises the centre again.
//
// Threads: any; results on "KivoLoggerWorkerMain", in completion order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KIVO {
class KivoHallaUploadHttpTransport;
namespace LOGGER {

using KivoLogHttpCallback =
    std::function<void(uint32_t seq, std::shared_ptr<std::string> body, uint32_t code)>;

class KivoLogConnectionCenter {
  public:
    KivoLogConnectionCenter();
    ~KivoLogConnectionCenter();
    KivoLogConnectionCenter(const KivoLogConnectionCenter&) = delete;
    KivoLogConnectionCenter& operator=(const KivoLogConnectionCenter&) = delete;

    void Init();
    void UnInit();
    bool IsInited() const;

    // Connect time-out 30 s, at most 6 tries.
    void HttpDirectPost(const std::string& url, const std::string& body, KivoLogHttpCallback cb);
    // Each header is one whole "Name: value" line; connect time-out 60 s.
    void HttpDirectPut(const std::string& url,
                       const std::vector<std::string>& headers,
                       const std::string& filePath,
                       KivoLogHttpCallback cb);

  private:
    KivoHallaUploadHttpTransport* Transport();

    mutable std::mutex mutex_;
    bool initialised_ = false;
    std::unique_ptr<KivoHallaUploadHttpTransport> transport_;
};

}  // namespace LOGGER
}  // namespace KIVO
