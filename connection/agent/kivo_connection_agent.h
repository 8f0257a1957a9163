// Process-wide front of the net agent. Every operation forwards to the agent
// (NetAgentImpl, made by the constructor) and returns at once. SetAgent
// replaces it (tests); without an agent, Init gives 1102001, starts give 0
// and the rest do nothing. Any thread may call.
#pragma once

#include <memory>

#include "base/base_export.h"
#include "connection/agent/kivo_net_agent.h"

namespace KIVO {
namespace CONNECTION {

class KIVO_BASE_API KivoConnectionAgent {
  public:
    // Null only after process exit has begun.
    static std::shared_ptr<KivoConnectionAgent> GetInstance();

    KivoConnectionAgent();
    virtual ~KivoConnectionAgent();

    // Replaces the agent the facade forwards to (null removes it).
    void SetAgent(const std::shared_ptr<INetAgent>& agent);

    int Init();
    void UnInit();
    void SetAppInfo(const KivoAppInfo& info);
    void SetUserInfo(const std::string& user_id);
    void SetNetAgentDefaultDomain(const std::string& domain);
    void SetNetAgentBackupInfo(const std::vector<std::string>& addresses);
    void SetDispatchResult(KivoNetAgentAddressInfo* info);
    void SetRequestFreqLimit(unsigned limit);
    // 0 when the completion is empty or no agent is installed.
    unsigned StartHttpRequest(const NetAgentHttpRequest& request,
                              const NetAgentHttpCompletion& completion,
                              HttpRequestConfig config);
    int ConnectProxy(const NetAgentProxyConnectRequest& request, unsigned timeout_ms);
    void DisconnectProxy(unsigned seq);
    unsigned GetInitConfigByAgent(NetAgentBusinessType type,
                                  int timeout_ms,
                                  const std::string& text,
                                  unsigned long long value,
                                  const NetAgentInitConfigCallback& callback);
    int SendProxyData(unsigned seq, const std::string& data, const NetAgentProxyDataExtra& extra);
    void SetNetAgentProxyServicesConnectEventDelegate(const ProxyServicesConnectDelegate& delegate);
    void SetDispatchResultUpdateDelegate(const DispatchResultUpdateDelegate& delegate);
    void SetReportDispatchEventDelegate(const ReportDispatchEventDelegate& delegate);
    void SetReportNetAgentConnectEventDelegate(const ReportConnectEventDelegate& delegate);
    void SetReportNetAgentDisconnectEventDelegate(const ReportDisconnectEventDelegate& delegate);
    void SetReportNetAgentProxyEventDelegate(const ReportProxyEventDelegate& delegate);

  private:
    std::shared_ptr<INetAgent> agent() const;

    std::shared_ptr<INetAgent> impl_;
};

}  // namespace CONNECTION
}  // namespace KIVO
