#include "connection/agent/kivo_connection_agent.h"

#include "connection/agent/net_agent_impl.h"
#include "connection/base/kivo_process_singleton.h"
#include "connection/http/kivo_http_codes.h"

namespace KIVO {
namespace CONNECTION {

std::shared_ptr<KivoConnectionAgent> KivoConnectionAgent::GetInstance() {
    return KivoProcessSingleton<KivoConnectionAgent>::Get();
}

KivoConnectionAgent::KivoConnectionAgent() : impl_(std::make_shared<NetAgentImpl>()) {}

KivoConnectionAgent::~KivoConnectionAgent() = default;

void KivoConnectionAgent::SetAgent(const std::shared_ptr<INetAgent>& agent) {
    std::atomic_store(&impl_, agent);
}

std::shared_ptr<INetAgent> KivoConnectionAgent::agent() const {
    return std::atomic_load(&impl_);
}

int KivoConnectionAgent::Init() {
    auto impl = agent();
    return impl ? impl->Init() : static_cast<int>(kHttpBadArgument);
}

void KivoConnectionAgent::UnInit() {
    if (auto impl = agent())
        impl->UnInit();
}

void KivoConnectionAgent::SetAppInfo(const KivoAppInfo& info) {
    if (auto impl = agent())
        impl->SetAppInfo(info);
}

void KivoConnectionAgent::SetUserInfo(const std::string& user_id) {
    if (auto impl = agent())
        impl->SetUserInfo(user_id);
}

void KivoConnectionAgent::SetNetAgentDefaultDomain(const std::string& domain) {
    if (auto impl = agent())
        impl->SetNetAgentDefaultDomain(domain);
}

void KivoConnectionAgent::SetNetAgentBackupInfo(const std::vector<std::string>& addresses) {
    if (auto impl = agent())
        impl->SetNetAgentBackupInfo(addresses);
}

void KivoConnectionAgent::SetDispatchResult(KivoNetAgentAddressInfo* info) {
    if (auto impl = agent())
        impl->SetDispatchResult(info);
}

void KivoConnectionAgent::SetRequestFreqLimit(unsigned limit) {
    if (auto impl = agent())
        impl->SetRequestFreqLimit(limit);
}

unsigned KivoConnectionAgent::StartHttpRequest(const NetAgentHttpRequest& request,
                                               const NetAgentHttpCompletion& completion,
                                               HttpRequestConfig config) {
    auto impl = agent();
    if (!impl || !completion)
        return 0;
    return impl->StartHttpRequest(request, completion, &config);
}

int KivoConnectionAgent::ConnectProxy(const NetAgentProxyConnectRequest& request,
                                      unsigned timeout_ms) {
    auto impl = agent();
    return impl ? impl->ConnectProxy(request, timeout_ms) : 0;
}

void KivoConnectionAgent::DisconnectProxy(unsigned seq) {
    if (auto impl = agent())
        impl->DisconnectProxy(seq);
}

unsigned KivoConnectionAgent::GetInitConfigByAgent(NetAgentBusinessType type,
                                                   int timeout_ms,
                                                   const std::string& text,
                                                   unsigned long long value,
                                                   const NetAgentInitConfigCallback& callback) {
    auto impl = agent();
    return impl ? impl->GetInitConfigByAgent(type, timeout_ms, text, value, callback) : 0;
}

int KivoConnectionAgent::SendProxyData(unsigned seq,
                                       const std::string& data,
                                       const NetAgentProxyDataExtra& extra) {
    auto impl = agent();
    return impl ? impl->SendProxyData(seq, data, extra) : 0;
}

void KivoConnectionAgent::SetNetAgentProxyServicesConnectEventDelegate(
    const ProxyServicesConnectDelegate& delegate) {
    if (auto impl = agent())
        impl->SetNetAgentProxyServicesConnectEventDelegate(delegate);
}

void KivoConnectionAgent::SetDispatchResultUpdateDelegate(
    const DispatchResultUpdateDelegate& delegate) {
    if (auto impl = agent())
        impl->SetDispatchResultUpdateDelegate(delegate);
}

void KivoConnectionAgent::SetReportDispatchEventDelegate(
    const ReportDispatchEventDelegate& delegate) {
    if (auto impl = agent())
        impl->SetReportDispatchEventDelegate(delegate);
}

void KivoConnectionAgent::SetReportNetAgentConnectEventDelegate(
    const ReportConnectEventDelegate& delegate) {
    if (auto impl = agent())
        impl->SetReportNetAgentConnectEventDelegate(delegate);
}

void KivoConnectionAgent::SetReportNetAgentDisconnectEventDelegate(
    const ReportDisconnectEventDelegate& delegate) {
    if (auto impl = agent())
        impl->SetReportNetAgentDisconnectEventDelegate(delegate);
}

void KivoConnectionAgent::SetReportNetAgentProxyEventDelegate(
    const ReportProxyEventDelegate& delegate) {
    if (auto impl = agent())
        impl->SetReportNetAgentProxyEventDelegate(delegate);
}

}  // namespace CONNECTION
}  // namespace KIVO
