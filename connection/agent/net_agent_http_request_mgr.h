// KIVO::CONNECTION::CNetAgentHttpRequestMgr: HTTP requests over the link.
//
// Each try waits as needed for dispatch and a connected link, takes a link
// stream, sends one HTTPRequest (type 4) and waits on that stream for
// HTTPResponse (5) or HTTPRequestDroped (6). A failed try is followed by
// another within the request's maximum (0 counts as 1); a try that takes
// more than 10 s ends with 5500013. 2xx and 429 replies are final; the
// completion runs exactly once with the request's HttpContext. Error codes:
// kivo_net_agent_types.h; timing: one NetAgentCollectedDetailData per try.
//
// Threads: the agent's task only (a member of the agent). Retry jobs posted
// through the agent's runner do nothing once the manager is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "connection/agent/kivo_net_agent_types.h"
#include "connection/agent/net_agent_callbacks.h"
#include "connection/http/kivo_http_types.h"
#include "connection/link/kivo_link.h"

namespace KIVO {
namespace CONNECTION {

class CNetAgentHttpRequestMgr : public IKivoLinkStreamCallback {
  public:
    using Completion = std::function<void(std::shared_ptr<HttpContext>)>;
    // A try that began longer ago ends with 5500013.
    static constexpr uint64_t kTryTimeoutMs = 10000;
    // Local failures (packing, no stream, send) wait this long.
    static constexpr int64_t kLocalRetryDelayMs = 200;

    CNetAgentHttpRequestMgr();
    ~CNetAgentHttpRequestMgr() override;

    void SetRequestCallback(INetAgentRequestCallback* callback) { callback_ = callback; }

    void StartRequest(uint32_t seq,
                      uint64_t start_ms,
                      const NetAgentHttpRequest& request,
                      const Completion& completion,
                      const HttpRequestConfig& config);
    void HandleDispatchSuccess();
    void HandleConnectSuccess();
    void CheckRequestTimeout();
    bool HasPendingRequest() const { return !pending_.empty(); }
    void HandleNetworkChange();
    void HandleDisconnectCurrentConnect();
    void StopAllRequests();

    void OnRecvStreamData(const std::shared_ptr<KivoLinkStream>& stream,
                          uint16_t type,
                          const std::string& body) override;
    void OnStreamClose(const std::shared_ptr<KivoLinkStream>& stream,
                       int reason,
                       int32_t error) override;

  private:
    enum State : uint32_t { kIdle = 0, kSent = 1, kFinished = 2 };
    struct HttpRequest {
        uint32_t seq = 0;
        NetAgentHttpRequest request;
        HttpRequestConfig config;
        Completion completion;
        uint32_t tries = 0;
        uint32_t state = kIdle;
        std::shared_ptr<HttpContext> context;
        NetAgentCollectedDetailData* current() const;
    };
    using Request = std::shared_ptr<HttpRequest>;

    bool StartHttpRequestInner(const Request& request);
    bool CheckBeyondMaxRetryTimes(const Request& request);
    void HandleHttpRequest(const Request& request);
    void StartSendHttpDataInner(const Request& request);
    void HandleHttpResponseData(uint32_t seq, const std::string& body);
    void HandleHttpDropData(uint32_t seq, const std::string& body);
    void LaunchRequestNextLoop(const Request& request, int64_t delay_ms);
    void RecycleLinkStream(const Request& request);
    // Completes every pending request with `error`, then forgets them and
    // their streams.
    void EndAll(int32_t error, bool stamp_tries);
    void Complete(const Request& request);

    std::map<uint32_t, Request> pending_;
    std::map<std::shared_ptr<KivoLinkStream>, uint32_t> streams_;
    INetAgentRequestCallback* callback_ = nullptr;
    std::shared_ptr<char> alive_;
};

}  // namespace CONNECTION
}  // namespace KIVO
