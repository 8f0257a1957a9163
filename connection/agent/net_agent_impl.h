// KIVO::CONNECTION::NetAgentImpl: the net agent. It owns the agent task
// "ag" with its 1000 ms tick, the state (kivo_net_agent_types.h), the
// application information and stream-crypto texts, the address book, a
// dispatch manager on "ag-dispatch" while a dispatch runs, the link
// connections and the HTTP, proxy and business request managers.
//
// Public operations copy their arguments and post to "ag" (Init and UnInit
// also start and stop it); everything else happens there. Dispatch: up to
// three tries of reasons 0 and 1, 1000 ms apart, then the backup hosts as
// "hard_code_group". Network loss ends every request (5500011) and link;
// its return dispatches again. Redirects and address refreshes replace the
// addresses. Every connection callback holds a strong reference to the
// connection. The stream-crypto texts are never logged.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/timer/kivo_timer.h"
#include "connection/agent/kivo_net_agent.h"
#include "connection/agent/net_agent_address_mgr.h"
#include "connection/agent/net_agent_business_request_mgr.h"
#include "connection/agent/net_agent_callbacks.h"
#include "connection/agent/net_agent_http_request_mgr.h"
#include "connection/agent/net_agent_proxy_request_mgr.h"

class CKIVOTaskBase;
class CKIVOTaskIO;

namespace KIVO {
namespace CONNECTION {

class BaseImpl;
class CNetAgentDispatchManage;
class KivoConnectionMonitor;
class NetAgentConnect;

class NetAgentImpl : public CKIVOTimer,
                     public INetAgent,
                     public INetAgentAddressMgrCallback,
                     public INetAgentConnectCallback,
                     public INetAgentRequestCallback,
                     public std::enable_shared_from_this<NetAgentImpl> {
  public:
    static constexpr unsigned kTickTimerId = 3000001;
    static constexpr unsigned kTickMs = 1000;
    static constexpr int64_t kReDispatchDelayMs = 1000;
    static constexpr uint32_t kDispatchTriesBeforeBackup = 3;

    NetAgentImpl();
    ~NetAgentImpl() override;

    // INetAgent (the facade's operations).
    int Init() override;
    void UnInit() override;
    void SetAppInfo(const KivoAppInfo& info) override;
    void SetUserInfo(const std::string& user_id) override;
    void SetNetAgentDefaultDomain(const std::string& domain) override;
    void SetNetAgentBackupInfo(const std::vector<std::string>& addresses) override;
    void SetDispatchResult(KivoNetAgentAddressInfo* info) override;
    void SetRequestFreqLimit(unsigned limit) override;
    unsigned StartHttpRequest(const NetAgentHttpRequest& request,
                              const NetAgentHttpCompletion& completion,
                              const HttpRequestConfig* config) override;
    int ConnectProxy(const NetAgentProxyConnectRequest& request, unsigned timeout_ms) override;
    void DisconnectProxy(unsigned seq) override;
    unsigned GetInitConfigByAgent(NetAgentBusinessType type,
                                  int timeout_ms,
                                  const std::string& text,
                                  unsigned long long value,
                                  const NetAgentInitConfigCallback& callback) override;
    int SendProxyData(unsigned seq,
                      const std::string& data,
                      const NetAgentProxyDataExtra& extra) override;
    void SetNetAgentProxyServicesConnectEventDelegate(
        const ProxyServicesConnectDelegate& delegate) override;
    void SetDispatchResultUpdateDelegate(const DispatchResultUpdateDelegate& delegate) override;
    void SetReportDispatchEventDelegate(const ReportDispatchEventDelegate& delegate) override;
    void SetReportNetAgentConnectEventDelegate(const ReportConnectEventDelegate& delegate) override;
    void SetReportNetAgentDisconnectEventDelegate(
        const ReportDisconnectEventDelegate& delegate) override;
    void SetReportNetAgentProxyEventDelegate(const ReportProxyEventDelegate& delegate) override;

    // What the network monitor's delegate does: posts the change to "ag".
    void NotifyNetworkChange(int net_type);

    // The tick.
    void OnTimer(unsigned int id) override;

    // INetAgentAddressMgrCallback.
    void OnNeedDispatch() override;

    // INetAgentConnectCallback.
    void OnConnectSuccess(NetAgentConnect* connect,
                          const std::shared_ptr<NetAgentConnectData>& data) override;
    void OnConnectAbort(NetAgentConnect* connect,
                        const std::shared_ptr<NetAgentConnectData>& data,
                        const std::shared_ptr<NetAgentDisconnectData>& disconnect) override;
    void OnConnectClose(NetAgentConnect* connect,
                        const std::shared_ptr<NetAgentDisconnectData>& disconnect) override;
    void UpdateLongLinkReuseStreamMaxTimeout(NetAgentConnect* connect, uint32_t seconds) override;

    // INetAgentRequestCallback.
    void LaunchConnect() override;
    void AddNewConnect(bool clear_old) override;
    bool IsCurrentConnectOverLoad(int32_t* error) override;
    void CheckShouldDisconnect() override;
    uint32_t GetAgentState() const override { return state_; }
    std::shared_ptr<KivoLinkStream> GetLinkStream(int32_t* error,
                                                  NetAgentStreamOrigin* origin) override;
    std::shared_ptr<KivoLinkStream> CreateLinkStream(int32_t* error,
                                                     NetAgentStreamOrigin* origin) override;
    std::string GetAccessText(uint32_t kind) const override;
    KivoAppInfo GetAppInfo() const override { return app_; }
    KIVO::BASE::CKivoQueueRunner* GetQueueRunner() const override;
    CKIVOTaskBase* GetAgentTask() const override;
    void OnEventNetAgentAddressUpdate(uint32_t kind,
                                      const std::shared_ptr<KivoNetAgentAddressInfo>& info,
                                      int32_t error,
                                      uint64_t begin_time_ms) override;

    // For tests, on "ag": the connections and the address book.
    size_t ConnectionCount() const { return connects_.size(); }
    NetAgentAddressMgr* address_manager() const { return addresses_.get(); }

  private:
    void Post(const std::function<void()>& job);
    void HandleInit();
    void HandleUnInit();
    void Reset();
    void HandleSetDispatchResult(const std::shared_ptr<KivoNetAgentAddressInfo>& info);
    void StartDispatch(uint32_t reason);
    bool CreateDispatchManager();
    void ReleaseDispatchManager();
    void OnDispatchResult(const KivoAppInfo& app,
                          uint32_t reason,
                          const std::shared_ptr<DispatchInfo>& info);
    void HandleDispatchResult(uint32_t reason, const std::shared_ptr<DispatchInfo>& info);
    void HandleDispatchSuccess(uint32_t reason,
                               const std::shared_ptr<KivoNetAgentAddressInfo>& result);
    void ReDispatch(uint32_t reason);
    void HandleDispatchDefaultIP(uint32_t reason);
    void CheckLaunchConnect();
    void UpdateNetAgentAddress(const std::shared_ptr<KivoNetAgentAddressInfo>& info,
                               bool backup_only);
    void StartConnect();
    void DisconnectAllConnect();
    void RemoveConnect(NetAgentConnect* connect);
    std::shared_ptr<NetAgentConnect> Find(NetAgentConnect* connect) const;
    void DisconnectCurrentConnect();
    void HandleNetworkChange(int net_type);
    template <class Getter>
    std::shared_ptr<KivoLinkStream> StreamFrom(int32_t* error,
                                               NetAgentStreamOrigin* origin,
                                               const Getter& get);

    std::atomic<uint32_t> state_{AgentUnInit};
    std::string default_domain_;
    std::vector<std::string> backup_hosts_;
    CKIVOTaskIO* task_;
    std::shared_ptr<BaseImpl> base_;
    uint32_t dispatch_failures_ = 0;
    KivoAppInfo app_;
    std::string random_text_;
    std::string secret_text_;
    std::string http_access_text_;
    std::string proxy_access_text_;
    std::shared_ptr<CNetAgentDispatchManage> dispatch_;
    std::unique_ptr<NetAgentAddressMgr> addresses_;
    CKIVOTaskBase* dispatch_task_ = nullptr;
    std::vector<std::shared_ptr<NetAgentConnect>> connects_;
    CNetAgentHttpRequestMgr http_;
    CNetAgentProxyRequestMgr proxy_;
    CNetAgentBusinessRequestMgr business_;
    uint32_t monitor_delegate_ = 0;
    DispatchResultUpdateDelegate dispatch_update_;
    ReportDispatchEventDelegate dispatch_report_;
    ReportConnectEventDelegate connect_report_;
    ReportDisconnectEventDelegate disconnect_report_;
    std::shared_ptr<KivoConnectionMonitor> monitor_;
};

}  // namespace CONNECTION
}  // namespace KIVO
