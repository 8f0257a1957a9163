/*
 * Passes each DNS operation straight to a DNSImpl that the constructor creates, so arguments,
 * return values and blocking time are the implementation's. Nothing is locked, checked or logged
 * on the way. Init alone reshapes its result, turning a bool into a numeric code. Code that comes
 * through GetInstance has to test the pointer before the first call, since it can be null late in
 * the process.
 */
#include "connection/dns/kivo_connection_dns.h"

#include "connection/base/kivo_process_singleton.h"

namespace KIVO {
namespace CONNECTION {

// The caller shares ownership: while it holds the pointer, the front and its DNSImpl stay alive
// for the call, even if process exit begins meanwhile.
std::shared_ptr<KivoConnectionDNS> KivoConnectionDNS::GetInstance() {
    return KivoProcessSingleton<KivoConnectionDNS>::Get();
}

// DNSImpl exists from here on but is not started; that is left to Init. Setters called before Init
// therefore already have an object to reach.
KivoConnectionDNS::KivoConnectionDNS() : impl_(std::make_shared<DNSImpl>()) {}

// Does not call UnInit. It drops this object's reference, so DNSImpl lives on if something else
// still holds one.
KivoConnectionDNS::~KivoConnectionDNS() = default;

uint32_t KivoConnectionDNS::Init() {
    // The sense flips here: true from DNSImpl becomes 0, false becomes the error code. Callers
    // must compare with 0 and not read the result as a success flag.
    return impl_->Init() ? 0 : kKivoConnectionNotStarted;
}

// Hands back DNSImpl's bool unmapped, so its result cannot be checked in the same way as that of
// Init.
bool KivoConnectionDNS::UnInit() {
    return impl_->UnInit();
}

void KivoConnectionDNS::EnableKivoNS(bool enable) {
    impl_->EnableKivoNS(enable);
}

void KivoConnectionDNS::EnableDNSRequest(bool enable) {
    impl_->EnableDNSRequest(enable);
}

void KivoConnectionDNS::SetDNSStrategy(int strategy) {
    impl_->SetDNSStrategy(strategy);
}

void KivoConnectionDNS::SetFlexibleDomain(const std::string& domain) {
    impl_->SetFlexibleDomain(domain);
}

void KivoConnectionDNS::SetNetAgentDomain(const std::string& domain) {
    impl_->SetNetAgentDomain(domain);
}

void KivoConnectionDNS::SetBackupInfo(const std::string& domain,
                                      const std::string& backup_domain,
                                      const std::string& backup_ip) {
    impl_->SetBackupInfo(domain, backup_domain, backup_ip);
}

void KivoConnectionDNS::SetAppointedIp(const std::string& domain, const std::string& ip) {
    impl_->SetAppointedIp(domain, ip);
}

void KivoConnectionDNS::SetAppInfo(const KivoAppInfo& config) {
    impl_->SetAppInfo(config);
}

void KivoConnectionDNS::SetKivoNSServerAddress(const std::vector<NameServerAddressInfo>& addresses,
                                               int source) {
    impl_->SetKivoNSServerAddress(addresses, source);
}

void KivoConnectionDNS::SetLocalDNSReportDelegate(
    const DNSResolveRequest::LocalReportDelegate& delegate) {
    impl_->SetLocalDNSReportDelegate(delegate);
}

void KivoConnectionDNS::SetKivoNSInitReportDelegate(
    const DNSResolveRequest::NSReportDelegate& delegate) {
    impl_->SetKivoNSInitReportDelegate(delegate);
}

void KivoConnectionDNS::SetKivoNSResolveReportDelegate(
    const DNSResolveRequest::NSReportDelegate& delegate) {
    impl_->SetKivoNSResolveReportDelegate(delegate);
}

void KivoConnectionDNS::SetKivoNSAddressDelegate(
    const DNSResolveRequest::AddressUpdateDelegate& delegate) {
    impl_->SetKivoNSAddressDelegate(delegate);
}

void KivoConnectionDNS::SetKivoNSInitValueDelegate(
    const DNSResolveRequest::InitValueDelegate& delegate) {
    impl_->SetKivoNSInitValueDelegate(delegate);
}

bool KivoConnectionDNS::GetNetworkTraceConfig(int timeout_ms,
                                              const DNSResolveRequest::TraceCallback& callback) {
    return impl_->GetNetworkTraceConfig(timeout_ms, callback);
}

bool KivoConnectionDNS::GetNtpServerConfig(int timeout_ms,
                                           const DNSResolveRequest::NtpCallback& callback) {
    return impl_->GetNtpServerConfig(timeout_ms, callback);
}

bool KivoConnectionDNS::GetNetAgentAddressInfo(
    int timeout_ms,
    const DNSResolveRequest::NetAgentCallback& callback) {
    return impl_->GetNetAgentAddressInfo(timeout_ms, callback);
}

DNSData KivoConnectionDNS::DNSResolve(const std::string& domain, int wait_ms, bool https) {
    return impl_->DNSResolve(domain, wait_ms, https);
}

DNSData KivoConnectionDNS::LocalDNSResolve(const std::string& domain, int wait_ms) {
    return impl_->LocalDNSResolve(domain, wait_ms);
}

DNSData KivoConnectionDNS::KivoNSResolve(const std::string& domain, int wait_ms) {
    return impl_->KivoNSResolve(domain, wait_ms);
}

bool KivoConnectionDNS::LocalDNSAnsyncResolve(const std::string& domain,
                                              const DNSImpl::AsyncCallback& callback) {
    return impl_->LocalDNSAnsyncResolve(domain, callback);
}

void KivoConnectionDNS::PreResolveDomain(const std::string& domain) {
    impl_->PreResolveDomain(domain);
}

// The kDNSFeedback numbers are not the kDNSState numbers: "reached" is 3 as a feedback type but 1
// as an address state, so the two sets must not be mixed.
int KivoConnectionDNS::DNSFeedback(const std::string& domain,
                                   const std::string& ip,
                                   bool https,
                                   int type) {
    return impl_->DNSFeedback(domain, ip, https, type);
}

}  // namespace CONNECTION
}  // namespace KIVO
