#include "connection/nameservice/ns_request_run.h"

#include <algorithm>

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_time.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/nameservice/ns_tcp_transport.h"
#include "connection/nameservice/ns_transport_core.h"
#include "connection/nameservice/ns_udp_transport.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

// The request base's own lines, whichever request runs.
constexpr const char* kBaseTag = "KivoNSResolve";

}  // namespace

NSRequestRun::NSRequestRun(const char* tag,
                           std::string attempt_name,
                           std::string wait_name,
                           const std::weak_ptr<KivoNSAddressManager>& feedback)
    : tag_(tag),
      attempt_name_(std::move(attempt_name)),
      wait_name_(std::move(wait_name)),
      feedback_(feedback),
      gives_feedback_(!feedback.expired()),
      base_(BaseImpl::GetInstance()) {}

NSRequestRun::~NSRequestRun() {
    finish_ = nullptr;
    AbortAllRequest();
}

std::unique_ptr<KivoNSImpl> NSRequestRun::CreateNSImpl(int kind,
                                                       const std::string& request_id,
                                                       const NameServerAddressInfo& server,
                                                       const KivoAppInfo& app) const {
    if (server.ip.empty() || server.port <= 0) {
        syslog_ex(1, kivolog_notice, kBaseTag, __LINE__,
                  "[KivoNSRequest::CreateNSImpl] address is invalid %s, %d", server.ip.c_str(),
                  server.port);
        return nullptr;
    }
    std::unique_ptr<KivoNSImpl> transport;
    if (server.protocol == kKivoNSProtocolUDP) {
        transport.reset(new KivoNSUDPImpl(kind, app));
        syslog_ex(1, kivolog_notice, kBaseTag, __LINE__,
                  "[KivoNSRequest::CreateNSImpl] start udp request id: %s, address: %s",
                  request_id.c_str(), server.ip.c_str());
    } else if (server.protocol == kKivoNSProtocolTCP) {
        transport.reset(new KivoNSTCPImpl(kind, app));
        syslog_ex(1, kivolog_notice, kBaseTag, __LINE__,
                  "[KivoNSRequest::CreateNSImpl] start tcp request id: %s, address: %s",
                  request_id.c_str(), server.ip.c_str());
    } else {
        return nullptr;
    }
    // As for a redirect: the system's lookup of the address gives its family;
    // the literal's form only stands in when that lookup fails.
    transport->SetServerAddress(server.ip, KivoNSAddressFamily(server.ip), server.port);
    return transport;
}

KivoNSRequestAttempt NSRequestRun::CreateRequestAttempt(const std::string& request_id,
                                                        const NameServerAddressInfo& server) const {
    KivoNSRequestAttempt attempt;
    attempt.start_time = kivo_gettimeofday_millisecond();
    attempt.protocol = server.protocol != kKivoNSProtocolTCP ? "udp" : "tcp";
    attempt.ip = server.ip;
    attempt.port = static_cast<uint32_t>(server.port);
    attempt.request_id = request_id;
    return attempt;
}

size_t NSRequestRun::Start(const std::vector<NameServerAddressInfo>& servers,
                           int kind,
                           const KivoAppInfo& app,
                           const Starter& starter,
                           const Finish& finish) {
    if (!CKIVOTaskBase::GetCurrentTask() || !base_) {
        syslog_ex(1, kivolog_error, kBaseTag, __LINE__, "[KivoNSRequest::Start] not on a task");
        return 0;
    }
    finish_ = finish;
    event_ = std::make_shared<KivoNSRequestEvent>();
    event_->start_time = kivo_gettimeofday_millisecond();
    std::weak_ptr<NSRequestRun> weak = shared_from_this();
    for (const auto& server : servers) {
        const std::string request_id = KIVO::BASE::KivoGetRequestID();
        std::unique_ptr<KivoNSImpl> transport = CreateNSImpl(kind, request_id, server, app);
        if (!transport)
            continue;
        // Outcomes come from the transports' callbacks on this same task.
        auto outcome = [weak, request_id, server](uint32_t error, const std::string& message,
                                                  const std::shared_ptr<void>& result) {
            if (auto self = weak.lock())
                self->OnOutcome(request_id, server, error, message, result);
        };
        if (!starter(transport.get(), request_id, outcome))
            continue;
        transports_.emplace_back(request_id, std::move(transport));
        event_->attempts.push_back(CreateRequestAttempt(request_id, server));
    }
    return transports_.size();
}

void NSRequestRun::UpdateRequestAttempt(uint32_t code,
                                        const std::string& message,
                                        const std::string& id) {
    for (auto& attempt : event_->attempts) {
        if (attempt.request_id == id) {
            attempt.code = code;
            attempt.message = message;
            attempt.end_time = kivo_gettimeofday_millisecond();
            return;
        }
    }
}

void NSRequestRun::AbortAllRequest() {
    // Deleting a transport cancels its timer and closes its socket.
    auto transports = std::move(transports_);
    transports.clear();
}

void NSRequestRun::AbortRequest(const std::string& id) {
    auto it = std::find_if(transports_.begin(), transports_.end(),
                           [&](const auto& pair) { return pair.first == id; });
    if (it == transports_.end())
        return;
    std::unique_ptr<KivoNSImpl> transport = std::move(it->second);
    transports_.erase(it);
}

void NSRequestRun::UpdateRequestResult(uint32_t code, const std::string& id) {
    syslog_ex(
        1, kivolog_notice, kBaseTag, __LINE__,
        "[KivoNSRequest::UpdateRequestResult] requestId: %s, error: %d have other request: %d",
        id.c_str(), code, static_cast<int>(transports_.size()));
    if (code == 0)
        AbortAllRequest();
    else
        AbortRequest(id);
}

void NSRequestRun::OnOutcome(const std::string& request_id,
                             const NameServerAddressInfo& server,
                             uint32_t error,
                             const std::string& message,
                             const std::shared_ptr<void>& result) {
    syslog_ex(1, kivolog_notice, tag_, __LINE__, "[%s] code = %d", attempt_name_.c_str(), error);
    if (!finish_)
        return;
    // The transport and the captured values go in UpdateRequestResult; keep
    // copies, and this run alive through the handler (which may delete the
    // request, and with it this run).
    auto self = shared_from_this();
    const std::string id = request_id;
    if (gives_feedback_) {
        auto manager = feedback_.lock();
        if (!manager) {
            syslog_ex(1, kivolog_error, tag_, __LINE__, "[%s] no pAddressMgr",
                      attempt_name_.c_str());
            return;
        }
        if (error != 0)
            manager->NameServiceRequestFailed(server);
        else
            manager->NameServiceRequestSuccessed(server);
    }
    UpdateRequestAttempt(error, message, id);
    UpdateRequestResult(error, id);
    if (!transports_.empty()) {
        syslog_ex(1, kivolog_notice, tag_, __LINE__, "[%s] waiting other request finish",
                  wait_name_.c_str());
        return;
    }
    event_->end_time = kivo_gettimeofday_millisecond();
    Finish finish = std::move(finish_);
    finish_ = nullptr;
    finish(error, result, event_);
}

}  // namespace CONNECTION
}  // namespace KIVO
