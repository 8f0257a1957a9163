// KIVO::CONNECTION::CNetAgentBusinessRequestMgr: small request/reply
// exchanges over the link, one stream each: configuration requests ("init"
// and "bypass": GetAppConfigRequest 23, reply 24) for the agent's
// GetInitConfigByAgent, and the address refresh (AccesshubDispatchRequest 26,
// reply 27) sent once after a connect until a reply with code 0 arrived.
//
// Results: 0; 5700000 + the hub's code; 5200000 + e (QUIC stream closed);
// 5500004 stream closed; 5500006 agent stopped; 5500011 network changed;
// 5500012 dropped for a redirect; 5500013 time-out. Requests of other kinds
// are refused. Unsent requests survive a redirect and a network change.
//
// Threads: the agent's task only (a member of the agent).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "connection/agent/kivo_net_agent_types.h"
#include "connection/agent/net_agent_callbacks.h"
#include "connection/link/kivo_link.h"

namespace KIVO {
namespace CONNECTION {

class CNetAgentBusinessRequestMgr : public IKivoLinkStreamCallback {
  public:
    using Callback =
        std::function<void(uint32_t result, NetAgentBusinessType type, const std::string& text)>;
    static constexpr uint64_t kRefreshTimeoutMs = 10000;

    void SetRequestCallback(INetAgentRequestCallback* callback) { callback_ = callback; }

    // False (nothing queued) while the agent is below AgentDispatching or for
    // a kind other than init and bypass.
    bool GetInitConfigByAgent(NetAgentBusinessType type,
                              int32_t timeout_ms,
                              const std::string& text,
                              uint64_t value,
                              const Callback& callback);
    void HandleDispatchSuccess();
    void HandleConnectSuccess();
    void CheckRequestTimeout();
    void HandleNetworkChange();
    void DisconnectCurrentConnect();
    void ClearRequests();
    void ResetRefreshFlag() { refreshed_ = false; }
    bool HasPendingRequest() const { return !requests_.empty(); }
    bool refreshed() const { return refreshed_; }

    void OnRecvStreamData(const std::shared_ptr<KivoLinkStream>& stream,
                          uint16_t type,
                          const std::string& body) override;
    void OnStreamClose(const std::shared_ptr<KivoLinkStream>& stream,
                       int reason,
                       int32_t error) override;

  private:
    struct Request {
        uint64_t begin_time_ms = 0;
        int32_t timeout_ms = 0;
        NetAgentBusinessType type = kNetAgentBusinessInit;
        uint32_t send_state = 0;
        Callback callback;
        std::string text;
        uint64_t value = 0;
    };
    struct Refresh {
        uint64_t tx_id = 0;
        uint64_t begin_time_ms = 0;
        uint32_t send_state = 0;
    };

    void HandleConfigRequest(uint64_t tx_id, const std::shared_ptr<Request>& request);
    void StartSendConfigRequest(uint64_t tx_id, const std::shared_ptr<Request>& request);
    void AutoRefreshQuicAddress();
    bool StartRefreshQuicAddress(const std::shared_ptr<Refresh>& refresh);
    void OnRecvGetInitConfigByAgent(const std::string& body);
    void OnRecvRefreshQuicAddress(const std::string& body);
    void RecycleLinkStream(uint64_t tx_id);
    static void Finish(const std::shared_ptr<Request>& request,
                       uint32_t result,
                       const std::string& text);
    void FinishAll(uint32_t result, bool keep_unsent);

    INetAgentRequestCallback* callback_ = nullptr;
    std::map<std::shared_ptr<KivoLinkStream>, uint64_t> streams_;
    std::map<uint64_t, std::shared_ptr<Request>> requests_;
    bool refreshed_ = false;
    std::shared_ptr<Refresh> refresh_;
};

}  // namespace CONNECTION
}  // namespace KIVO
