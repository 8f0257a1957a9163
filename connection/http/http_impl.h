// The HTTP module: runs every direct HTTP(S) request of the connection layer
// on its own I/O task "hc" through one libcurl multi handle, with retries, a
// per-URL frequency limit, address choice by the DNS module and a fresh
// connection cache after network changes.
//
// Threads: StartRequest, HttpClientGetDownloadInfo and the settings calls run
// on the callers' threads; builders, preparation calls, libcurl callbacks,
// retries and completions run on "hc". The HttpClient* operations are meant
// for builders, inside the builder call. Ownership: always held by a
// std::shared_ptr (jobs keep weak references). Completions run exactly once
// per started request; UnInit completes what is still running with 1100001.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "base/base_export.h"
#include "base/timer/kivo_timer.h"
#include "connection/http/curl_timer_plan.h"
#include "connection/http/http_dns_source.h"
#include "connection/http/kivo_http_client.h"
#include "connection/http/kivo_http_client_sink.h"
#include "connection/http/kivo_http_types.h"
#include "connection/monitor/kivo_net_type.h"

class CKIVOTaskIO;

namespace KIVO {
namespace CONNECTION {

class BaseImpl;
class KivoConnectionMonitor;

using HttpBuilder = std::function<unsigned int(unsigned int, std::shared_ptr<HttpClient>)>;
using HttpCompletion = std::function<void(std::shared_ptr<HttpContext>)>;

class KIVO_BASE_API HttpImpl : public CKivoHttpClientSink,
                               public CKIVOTimer,
                               public std::enable_shared_from_this<HttpImpl> {
  public:
    struct RequestInfo {
        uint32_t seq = 0;
        uint32_t tries = 0;
        HttpRequestConfig config;
        HttpBuilder builder;
        HttpCompletion completion;
        std::shared_ptr<HttpClient> client;
        uint32_t address_index = 0;
        std::shared_ptr<HttpContext> context;
        // The attempt the builder is preparing; appended when it is sent.
        HttpAttemptData pending_attempt;
    };
    struct RequestStatics {
        int64_t creation_time = 0;
        std::vector<int64_t> request_times;
    };

    HttpImpl();
    ~HttpImpl() override;

    int Init();
    void UnInit();
    void SetRequestFreqLimit(unsigned int limit);
    int SetRootCertificate(const std::string& pem);
    void SetCertTime(unsigned long long server_time, bool trusted);
    std::string GetRootCertificate() const;
    int64_t GetCertTimeOffset() const;
    bool IsCertTimeTrusted() const;

    // The new sequence number; 0 when not started.
    uint32_t StartRequest(HttpBuilder builder,
                          HttpCompletion completion,
                          const HttpRequestConfig& config);
    bool StartRequest(uint32_t seq,
                      HttpBuilder builder,
                      HttpCompletion completion,
                      const HttpRequestConfig& config);

    int HttpClientAddHeader(std::shared_ptr<HttpClient> client, const std::string& line);
    int HttpClientSetUserAgent(std::shared_ptr<HttpClient> client, const std::string& agent);
    int HttpClientSetContentType(std::shared_ptr<HttpClient> client, const std::string& type);
    int HttpClientSetConnectTimeout(std::shared_ptr<HttpClient> client, unsigned ms);
    int HttpClientSetTimeout(std::shared_ptr<HttpClient> client, unsigned ms);
    int HttpClientSetMaxSendSpeed(std::shared_ptr<HttpClient> client, unsigned bytes_per_second);
    int HttpClientSetProgressCallback(std::shared_ptr<HttpClient> client,
                                      const std::function<void(const ProgressInfo&)>& callback);
    int HttpClientSetSSLVerify(std::shared_ptr<HttpClient> client, bool on);
    int HttpClientAddMultiFilePart(std::shared_ptr<HttpClient> client,
                                   const std::string& part_name,
                                   const std::string& remote_file_name,
                                   const std::string& local_path);
    int HttpClientAddMultiDataPart(std::shared_ptr<HttpClient> client,
                                   const std::string& part_name,
                                   const std::string& data);
    int HttpClientPost(std::shared_ptr<HttpClient> client,
                       const std::string& url,
                       const std::string& data);
    int HttpClientGet(std::shared_ptr<HttpClient> client, const std::string& url);
    int HttpClientMultiPost(std::shared_ptr<HttpClient> client, const std::string& url);
    int HttpClientCancel(std::shared_ptr<HttpClient> client);
    int HttpClientPut(std::shared_ptr<HttpClient> client,
                      const std::string& url,
                      const std::string& local_path);
    int HttpClientDownload(std::shared_ptr<HttpClient> client,
                           const std::string& url,
                           const std::string& local_path);
    int HttpClientStopDownload(std::shared_ptr<HttpClient> client);
    int HttpClientGetDownloadInfo(const std::string& url, double& size, std::string& type);

    // The network-type delegate: posts the reaction to "hc".
    void OnNetTypeChanged(KivoConnectionNetType type);
    // Replaces the address source (the DNS module by default); before Init.
    void SetDnsSource(const std::shared_ptr<IHttpDnsSource>& source);

    // CKivoHttpClientSink
    void OnProgress(HttpClient*, int64_t, int64_t, int64_t, int64_t) override {}
    void OnFinished(HttpClient*, int) override {}
    void OnSocketWritable(CURL* easy, int socket) override;
    void OnSocketReadable(CURL* easy, int socket) override;
    // CKIVOTimer
    void OnTimer(unsigned int id) override;

  private:
    using RequestPtr = std::shared_ptr<RequestInfo>;

    // Attempts.
    void StartRequestInner(const RequestPtr& request);
    void StartAttempt(const RequestPtr& request, int64_t start_time);
    void OnRequestDone(CURL* easy, int curl_code);
    void CollectData(const RequestPtr& request, HttpClient* client, int curl_code);
    void RespondOnFinished(const RequestPtr& request);
    void SetNeedsCleanCacheConnections();
    void TearDown();
    RequestPtr FindRequest(CURL* easy) const;

    // The libcurl multi bridge.
    static int CurlSocketCallback(CURL* easy,
                                  curl_socket_t socket,
                                  int action,
                                  void* self,
                                  void* socket_data);
    static int CurlTimerCallback(CURLM* multi, long timeout_ms, void* self);
    // Calls into libcurl run inside one of these: a time-out libcurl wants
    // at once runs when the outermost one ends, in the same loop turn.
    class CurlEntry;
    void FollowTimerPlan(const CurlTimerPlan::Decision& decision);
    void RunTimeoutsAskedNow();
    // curl_multi_add_handle; the transfer starts in this loop turn.
    CURLMcode AddTransfer(CURL* easy);
    CURLM* CreateMulti();
    void SocketAction(curl_socket_t socket, int bits, CURL* easy);
    void ReadDoneMessages();
    void EndUnwatchedTransfers();
    void Rearm(CURL* easy, int socket);

    // Preparation.
    int PrepareTransfer(const std::shared_ptr<HttpClient>& client,
                        const std::string& url,
                        const char* name,
                        RequestPtr* request,
                        std::string* effective_url);
    bool ShouldControlRequestFrequence(const std::string& url);

    // Address choice and feedback.
    int SetConnectIPAndURL(const RequestPtr& request,
                           const std::string& url,
                           std::string* effective_url);
    void HttpClientSetConnectIP(HttpClient* client,
                                const std::string& ip,
                                int family,
                                uint16_t port);
    void UpdateDNSResult(int curl_code, const RequestPtr& request);
    void DetectBackupDomain(const std::string& host, const RequestPtr& request, bool https);

    std::shared_ptr<BaseImpl> base_;
    CKIVOTaskIO* task_;
    CURLM* multi_;
    std::map<CURL*, RequestPtr> request_table_;
    std::map<std::string, std::shared_ptr<RequestStatics>> frequency_table_;
    std::string root_certificate_;
    std::atomic<bool> inited_{false};
    std::atomic<bool> force_new_connection_{false};
    unsigned int frequency_limit_ = 60;
    int64_t cert_time_offset_ = 0;
    bool cert_time_trusted_ = false;
    mutable std::mutex settings_mutex_;  // root certificate and cert time
    std::shared_ptr<KivoConnectionMonitor> monitor_;
    uint32_t monitor_delegate_id_ = 0;
    std::shared_ptr<IHttpDnsSource> dns_;
    std::mutex start_mutex_;  // Init / UnInit
    // Transfers whose socket the pump refused; ended after the current call.
    std::set<CURL*> unwatched_;
    CurlTimerPlan curl_timer_;
    int curl_entry_depth_ = 0;
    bool curl_timeout_now_ = false;
};

}  // namespace CONNECTION
}  // namespace KIVO
