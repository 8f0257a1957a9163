// KIVO::CONNECTION::CNetAgentProxyRequestMgr: long-lived proxy connections
// over long-link streams. A connect gets a new stream (or one kept for reuse
// after its service broke and the hub re-established it) and counts as
// connected at once; sends travel as PCUpwardMessage (17); acknowledgements
// (18), established (19) and broken (20) notices, data (21), redirects (22)
// and pushed configuration (25) come back on the stream. A broken stream
// waits for reuse up to the reuse time-out (15 s, or the link's setting).
// Unacknowledged sends are forgotten when their stream ends.
//
// Codes to the owner: kivo_net_agent_types.h (1100001, 5500006/7/8, 11, 12,
// 14, 5200000 + e). Threads: the agent's task only (a member of the agent).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connection/agent/kivo_net_agent_types.h"
#include "connection/agent/net_agent_callbacks.h"
#include "connection/link/kivo_link.h"

namespace KIVO {
namespace CONNECTION {

class CNetAgentProxyRequestMgr : public IKivoLinkStreamCallback {
  public:
    using EventDelegate = std::function<
        void(const ProxyServicesConnectEvent&, unsigned, const ProxyServicesConnectInfo&)>;
    using ReportDelegate = std::function<void(const std::shared_ptr<NetAgentCollectedData>&)>;
    static constexpr int32_t kDefaultReuseTimeoutMs = 15000;
    static constexpr int64_t kRetryDelayMs = 200;

    CNetAgentProxyRequestMgr();
    ~CNetAgentProxyRequestMgr() override;

    void SetRequestCallback(INetAgentRequestCallback* callback) { callback_ = callback; }
    void SetPushServiceName(const std::string& name) { push_service_name_ = name; }
    void ConnectProxy(uint32_t seq,
                      uint64_t start_ms,
                      const NetAgentProxyConnectRequest& request,
                      uint32_t timeout_ms);
    void DisconnectProxy(uint32_t seq);
    void SendProxyData(uint32_t seq,
                       const std::string& data,
                       uint64_t tx_id,
                       const NetAgentProxyDataExtra& extra);
    void SetReportNetAgentProxyEventDelegate(const ReportDelegate& delegate) { report_ = delegate; }
    void SetProxyServicesConnectEventDelegate(const EventDelegate& delegate) { event_ = delegate; }
    void UpdateLongLinkReuseStreamMaxTimeout(uint32_t seconds);
    int32_t reuse_timeout_ms() const { return reuse_timeout_ms_; }

    void HandleDispatchSuccess();
    void HandleConnectSuccess();
    void CheckRequestTimeout();
    bool HasPendingRequest() const { return !pending_.empty() || !streams_.empty(); }
    void HandleNetworkChange() { EndAllRequests(kAgentErrorNetworkChanged); }
    void HandleDisconnectCurrentConnect() { EndAllRequests(kAgentErrorRedirected); }
    void StopAllRequests() { EndAllRequests(kAgentErrorStopped); }

    void OnRecvStreamData(const std::shared_ptr<KivoLinkStream>& stream,
                          uint16_t type,
                          const std::string& body) override;
    void OnStreamClose(const std::shared_ptr<KivoLinkStream>& stream,
                       int reason,
                       int32_t error) override;

  private:
    struct ConnectRequest {
        uint32_t seq = 0;
        NetAgentProxyConnectRequest request;
        uint32_t timeout_ms = 0;
        int32_t state = 0;
        uint64_t start_ms = 0;
        std::shared_ptr<NetAgentCollectedData> collected;
        NetAgentCollectedDetailData* current() const;
    };
    struct DataRequest {
        uint32_t seq = 0;
        std::weak_ptr<INetAgentProxyCallback> owner;
    };
    struct ReuseEntry {
        int32_t state = 1;
        uint64_t added_ms = 0;
    };
    using Connect = std::shared_ptr<ConnectRequest>;
    using StreamPtr = std::shared_ptr<KivoLinkStream>;

    bool StartProxyConnectInner(const Connect& request);
    void HandleProxyRequest(const Connect& request);
    void DoStartProxyConnect(const Connect& request);
    void LaunchConnectRequestNextLoop(const Connect& request, int64_t delay_ms);
    bool CheckConnectRequestTimeout(const Connect& request);
    void CheckReuseLongLinkStreamTimeout();
    void OnRecvReuseLongLinkStreamData(const StreamPtr& stream, uint16_t type, const std::string& body);
    void AddStreamToReuseLongLinkList(const StreamPtr& stream);
    void SetLongLinkStreamStateCanUse(const StreamPtr& stream, int32_t state);
    void RemoveStreamReuseLongLinkList(const StreamPtr& stream);
    void Report(ProxyServicesConnectEvent event,
                const StreamPtr& stream,
                int32_t error,
                uint32_t elapse = 0,
                uint32_t source = 0);
    void ReportEstablished(const StreamPtr& stream, const std::string& body);
    void ForgetUnacked(uint32_t seq);
    void EndAllRequests(int32_t code);
    void ClearReuseLinkStreamInfo(int32_t code);

    std::map<uint32_t, Connect> pending_;
    std::map<StreamPtr, std::shared_ptr<DataRequest>> streams_;
    std::map<uint64_t, uint32_t> unacked_;
    std::map<StreamPtr, ReuseEntry> reuse_;
    int32_t reuse_timeout_ms_ = kDefaultReuseTimeoutMs;
    INetAgentRequestCallback* callback_ = nullptr;
    ReportDelegate report_;
    EventDelegate event_;
    std::string push_service_name_;
    std::shared_ptr<char> alive_;
};

}  // namespace CONNECTION
}  // namespace KIVO
