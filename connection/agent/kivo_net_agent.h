// The operations of the net agent that the connection layer's agent facade
// forwards to. The agent (access-hub links on its own task "ag") implements
// this interface and is installed into the facade; every operation returns
// at once and may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/agent/kivo_net_agent_types.h"
#include "connection/http/kivo_http_types.h"

namespace KIVO {
namespace CONNECTION {

using NetAgentHttpCompletion = std::function<void(std::shared_ptr<HttpContext>)>;
using NetAgentInitConfigCallback =
    std::function<void(const std::shared_ptr<NetAgentInitConfigResult>&)>;
using ProxyServicesConnectDelegate = std::function<
    void(const ProxyServicesConnectEvent&, unsigned, const ProxyServicesConnectInfo&)>;
using DispatchResultUpdateDelegate =
    std::function<void(const KivoAppInfo&, const std::shared_ptr<KivoNetAgentAddressInfo>&)>;
using ReportDispatchEventDelegate = std::function<void(const std::shared_ptr<DispatchInfo>&)>;
using ReportConnectEventDelegate = std::function<void(const std::shared_ptr<NetAgentConnectData>&)>;
using ReportDisconnectEventDelegate =
    std::function<void(const std::shared_ptr<NetAgentDisconnectData>&)>;
using ReportProxyEventDelegate = std::function<void(const std::shared_ptr<NetAgentCollectedData>&)>;

class INetAgent {
  public:
    virtual ~INetAgent() = default;
    virtual int Init() = 0;
    virtual void UnInit() = 0;
    virtual void SetAppInfo(const KivoAppInfo& info) = 0;
    virtual void SetUserInfo(const std::string& user_id) = 0;
    virtual void SetNetAgentDefaultDomain(const std::string& domain) = 0;
    virtual void SetNetAgentBackupInfo(const std::vector<std::string>& addresses) = 0;
    // Null: no result, the agent dispatches by itself.
    virtual void SetDispatchResult(KivoNetAgentAddressInfo* info) = 0;
    virtual void SetRequestFreqLimit(unsigned limit) = 0;
    // The request's sequence number, 0 when nothing was sent.
    virtual unsigned StartHttpRequest(const NetAgentHttpRequest& request,
                                      const NetAgentHttpCompletion& completion,
                                      const HttpRequestConfig* config) = 0;
    virtual int ConnectProxy(const NetAgentProxyConnectRequest& request, unsigned timeout_ms) = 0;
    virtual void DisconnectProxy(unsigned seq) = 0;
    virtual unsigned GetInitConfigByAgent(NetAgentBusinessType type,
                                          int timeout_ms,
                                          const std::string& text,
                                          unsigned long long value,
                                          const NetAgentInitConfigCallback& callback) = 0;
    virtual int SendProxyData(unsigned seq,
                              const std::string& data,
                              const NetAgentProxyDataExtra& extra) = 0;
    virtual void SetNetAgentProxyServicesConnectEventDelegate(
        const ProxyServicesConnectDelegate& delegate) = 0;
    virtual void SetDispatchResultUpdateDelegate(const DispatchResultUpdateDelegate& delegate) = 0;
    virtual void SetReportDispatchEventDelegate(const ReportDispatchEventDelegate& delegate) = 0;
    virtual void SetReportNetAgentConnectEventDelegate(
        const ReportConnectEventDelegate& delegate) = 0;
    virtual void SetReportNetAgentDisconnectEventDelegate(
        const ReportDisconnectEventDelegate& delegate) = 0;
    virtual void SetReportNetAgentProxyEventDelegate(const ReportProxyEventDelegate& delegate) = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
