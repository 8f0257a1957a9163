#include "connection/nameservice/ns_request_run.h"

#include <algorithm>

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_time.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/nameservice/ns_tcp_transport.h"
#include "connection/nameservice/ns_udp_transport.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {

NSRequestRun::NSRequestRun(const char* tag) : tag_(tag), base_(BaseImpl::GetInstance()) {}

NSRequestRun::~NSRequestRun() {
    finish_ = nullptr;
    attempts_.clear();
}

std::unique_ptr<KivoNSImpl> NSRequestRun::CreateNSImpl(int kind,
                                                       const std::string& request_id,
                                                       const NameServerAddressInfo& server,
                                                       const KivoNSInitRequestConfig& app) const {
    if (server.ip.empty() || server.port <= 0) {
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[KivoNSRequest::CreateNSImpl] address is invalid %s, %d", server.ip.c_str(),
                  server.port);
        return nullptr;
    }
    std::unique_ptr<KivoNSImpl> transport;
    if (server.protocol == kKivoNSProtocolUDP) {
        transport.reset(new KivoNSUDPImpl(kind, app));
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[KivoNSRequest::CreateNSImpl] start udp request id: %s, address: %s",
                  request_id.c_str(), server.ip.c_str());
    } else if (server.protocol == kKivoNSProtocolTCP) {
        transport.reset(new KivoNSTCPImpl(kind, app));
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[KivoNSRequest::CreateNSImpl] start tcp request id: %s, address: %s",
                  request_id.c_str(), server.ip.c_str());
    } else {
        return nullptr;
    }
    transport->SetServerAddress(server.ip, KivoNSAddressFamily(server.ip), server.port);
    return transport;
}

size_t NSRequestRun::Start(const std::vector<NameServerAddressInfo>& servers,
                           int kind,
                           const KivoNSInitRequestConfig& app,
                           const Starter& starter,
                           const Finish& finish) {
    if (!CKIVOTaskBase::GetCurrentTask() || !base_) {
        syslog_ex(1, kivolog_error, tag_, __LINE__, "[KivoNSRequest::Start] not on a task");
        return 0;
    }
    finish_ = finish;
    event_ = std::make_shared<KivoNSRequestEvent>();
    event_->start_time = kivo_gettimeofday_millisecond();
    std::weak_ptr<NSRequestRun> weak = shared_from_this();
    for (const auto& server : servers) {
        const std::string request_id = KIVO::BASE::KivoGetRequestID();
        Attempt attempt;
        attempt.transport = CreateNSImpl(kind, request_id, server, app);
        if (!attempt.transport)
            continue;
        attempt.request_id = request_id;
        attempt.address = server.ip + ":" + std::to_string(server.port);
        // Outcomes come from the transports' callbacks on this same task.
        auto outcome = [weak, request_id](uint32_t error, const std::shared_ptr<void>& result) {
            if (auto self = weak.lock())
                self->OnOutcome(request_id, error, result);
        };
        if (starter(attempt.transport.get(), request_id, outcome))
            attempts_.push_back(std::move(attempt));
    }
    return attempts_.size();
}

void NSRequestRun::OnOutcome(const std::string& request_id,
                             uint32_t error,
                             const std::shared_ptr<void>& result) {
    auto it = std::find_if(attempts_.begin(), attempts_.end(),
                           [&](const Attempt& a) { return a.request_id == request_id; });
    if (it == attempts_.end() || !finish_)
        return;
    // The handler may delete the request, and with it this run.
    auto self = shared_from_this();
    event_->address = it->address;
    event_->error = error;
    // The transport that reports goes too: it touches nothing after its call.
    if (error == 0)
        attempts_.clear();
    else
        attempts_.erase(it);
    syslog_ex(
        1, kivolog_notice, tag_, __LINE__,
        "[KivoNSRequest::UpdateRequestResult] requestId: %s, error: %d have other request: %d",
        request_id.c_str(), error, static_cast<int>(attempts_.size()));
    if (!attempts_.empty()) {
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[KivoNSRequest::CheckResult] waiting other request finish");
        return;
    }
    event_->end_time = kivo_gettimeofday_millisecond();
    Finish finish = std::move(finish_);
    finish_ = nullptr;
    finish(error, result, event_);
}

}  // namespace CONNECTION
}  // namespace KIVO
