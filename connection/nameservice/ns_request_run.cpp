#include "connection/nameservice/ns_request_run.h"

#include <algorithm>

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_time.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/runner/kivo_conn_queue_runner.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {

NSRequestRun::NSRequestRun(const char* tag) : tag_(tag), base_(BaseImpl::GetInstance()) {}

NSRequestRun::~NSRequestRun() {
    finish_ = nullptr;
    StopAll();
}

void NSRequestRun::StopAll() {
    // All threads stop at once; the joins then take one poll slice at most.
    for (auto& attempt : attempts_)
        attempt.transport->Cancel();
    attempts_.clear();
}

size_t NSRequestRun::Start(const std::vector<NameServerAddressInfo>& servers,
                           const NSTransportKind& kind,
                           int timeout_ms,
                           const Finish& finish) {
    task_ = CKIVOTaskBase::GetCurrentTask();
    if (!task_ || !base_) {
        syslog_ex(1, kivolog_error, tag_, __LINE__, "[KivoNSRequest::Start] not on a task");
        return 0;
    }
    finish_ = finish;
    event_ = std::make_shared<KivoNSRequestEvent>();
    event_->start_time = kivo_gettimeofday_millisecond();
    std::weak_ptr<NSRequestRun> weak = shared_from_this();
    KIVO::BASE::CKivoQueueRunner* runner = base_->GetQueueRunner();
    CKIVOTaskBase* task = task_;
    for (const auto& server : servers) {
        if (server.ip.empty() || server.port <= 0) {
            syslog_ex(1, kivolog_notice, tag_, __LINE__,
                      "[KivoNSRequest::CreateNSImpl] address is invalid %s, %d", server.ip.c_str(),
                      server.port);
            continue;
        }
        if (server.protocol != 0 && server.protocol != 1)
            continue;
        const std::string request_id = KIVO::BASE::KivoGetRequestID();
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[KivoNSRequest::CreateNSImpl] start %s request id: %s, address: %s",
                  server.protocol == 1 ? "udp" : "tcp", request_id.c_str(), server.ip.c_str());
        Attempt attempt;
        attempt.request_id = request_id;
        attempt.address = server.ip + ":" + std::to_string(server.port);
        attempt.transport.reset(new NSTransport(server, kind));
        auto done = [weak, runner, task, request_id](uint32_t error,
                                                     const std::shared_ptr<void>& result) {
            auto job = [weak, request_id, error, result] {
                if (auto self = weak.lock())
                    self->OnOutcome(request_id, error, result);
            };
            KIVO::BASE::CKivoQueueRunner::AsyncRun(runner, job, task, 2);
        };
        if (attempt.transport->Start(request_id, timeout_ms, done))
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
    event_->address = it->address;
    event_->error = error;
    if (error == 0)
        StopAll();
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
    // The handler may delete the request, and with it this run.
    auto self = shared_from_this();
    Finish finish = std::move(finish_);
    finish_ = nullptr;
    finish(error, result, event_);
}

}  // namespace CONNECTION
}  // namespace KIVO
