// KIVO::HallaConnectionCenter: the HTTP transport of the data-centre library.
// Service requests go through the access hub (agent mode) or directly to the
// main domain; the library's side channels use the direct POST, GET, PUT and
// multipart POST to full URLs. It drives the connection layer's process-wide
// facades and delivers every reply exactly once on the reply task given to
// SetReplyTask ("halladc_mt"; without one, on the completing thread), also
// when the connection layer refuses a request or the centre is not
// initialised (error kConnectionNotStarted). HttpDispatchPost with an empty
// path or body answers at once on the caller's thread (0, null, 4294967294).
//
// Send operations may be called from any thread and keep no per-request
// state; Init and UnInit run on the main task.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/string/kivo_strutf8.h"

class CKIVOTaskBase;

namespace KIVO {
namespace CONNECTION {
class KivoConnectionAgent;
class KivoConnectionDNS;
class KivoConnectionHttp;
class KivoConnectionThreadPool;
class HttpClient;
struct HttpContext;
}  // namespace CONNECTION
namespace UTILS {
class CKivoQueueRunner;
}
class KivoHallaSettings;

using HttpReplyCallback =
    std::function<void(uint32_t seq, std::shared_ptr<std::string> body, uint32_t error)>;
using HttpGetReplyCallback = std::function<void(uint32_t seq,
                                                std::shared_ptr<std::string> headers,
                                                std::shared_ptr<std::string> body,
                                                uint32_t error)>;

// The error of a request that was not started (module down, not initialised).
constexpr uint32_t kConnectionNotStarted = 1102001;
// HttpDispatchPost without path or body (-2 as a signed value).
constexpr uint32_t kConnectionEmptyRequest = 4294967294u;

class HallaConnectionCenter {
  public:
    HallaConnectionCenter();
    ~HallaConnectionCenter();
    HallaConnectionCenter(const HallaConnectionCenter&) = delete;
    HallaConnectionCenter& operator=(const HallaConnectionCenter&) = delete;

    // Wiring by the library singleton, before Init; runner and task are not owned.
    void SetSettings(std::shared_ptr<KivoHallaSettings> settings);
    void SetReplyTask(UTILS::CKivoQueueRunner* runner, CKIVOTaskBase* task);
    void SetUserAgent(const std::string& userAgent);

    bool Init();
    void UnInit();
    bool IsInited() const { return inited_.load(); }
    bool IsAgentMode();
    // Host name of a URL ("[" for a bracketed IPv6 literal); empty on error.
    static std::string GetBaseUrl(const std::string& url);

    void HttpDispatchPost(const std::string& path,
                          const kivo::strutf8& body,
                          HttpReplyCallback reply);
    void HttpAgentPost(const std::string& path, const kivo::strutf8& body, HttpReplyCallback reply);
    void HttpDirectPost(const std::string& url, const kivo::strutf8& body, HttpReplyCallback reply);
    void HttpDirectGet(const std::string& url, HttpGetReplyCallback reply);
    void HttpDirectPut(const std::string& url,
                       const std::vector<kivo::strutf8>& headers,
                       const kivo::strutf8& localPath,
                       HttpReplyCallback reply);
    void HttpDirectMultiPost(const std::string& url,
                             const std::map<kivo::strutf8, kivo::strutf8>& parts,
                             const kivo::strutf8& partName,
                             const kivo::strutf8& remoteName,
                             const kivo::strutf8& localPath,
                             HttpReplyCallback reply);
    void SetRootCert() {}

    // Takes the place of the network under HttpDispatchPost (null: the
    // network again), for programs that answer the service requests
    // themselves: the fuzz targets of the reply handlers. Called on the
    // sender's thread with the request as it would be posted; `reply` must
    // run once.
    using DispatchRoute = std::function<void(const std::string& path,
                                             const kivo::strutf8& body,
                                             HttpReplyCallback reply)>;
    void SetDispatchRoute(DispatchRoute route);

    // The library error of a finished request: its own code, else 0 for
    // status 200, else 1000000000 + status.
    static uint32_t ReplyError(const CONNECTION::HttpContext& context);

  private:
    using DirectBuild = std::function<int(CONNECTION::KivoConnectionHttp&,
                                          std::shared_ptr<CONNECTION::HttpClient>)>;
    void StartDirect(DirectBuild build, bool keepHeaders, HttpGetReplyCallback reply);
    void Deliver(const std::function<void()>& job);
    std::shared_ptr<KivoHallaSettings> Settings() const;
    std::string UserAgent() const;

    std::atomic<bool> inited_{false};
    std::atomic<bool> agent_mode_{false};
    mutable std::mutex mutex_;
    std::string user_agent_;
    std::string service_;
    std::shared_ptr<KivoHallaSettings> settings_;
    std::shared_ptr<CONNECTION::KivoConnectionDNS> dns_;
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http_;
    std::shared_ptr<CONNECTION::KivoConnectionAgent> agent_;
    std::shared_ptr<CONNECTION::KivoConnectionThreadPool> pool_;
    UTILS::CKivoQueueRunner* runner_ = nullptr;
    CKIVOTaskBase* reply_task_ = nullptr;
    DispatchRoute route_;
};

}  // namespace KIVO
