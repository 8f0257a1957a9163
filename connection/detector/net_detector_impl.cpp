#include "connection/detector/net_detector_impl.h"

#include <tuple>
#include <type_traits>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_task_io.h"
#include "connection/detector/http_detector.h"
#include "connection/detector/tcp_detector.h"
#include "connection/detector/udp_detector.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "NetDetectImpl";

bool UsablePort(int32_t port) {
    return port > 0 && port <= 65535;
}

std::string TargetKey(const std::string& target, int32_t port) {
    return target + ":" + std::to_string(port);
}

}  // namespace

NetDetectorImpl::NetDetectorImpl(std::shared_ptr<BaseImpl> base,
                                 std::shared_ptr<IHttpDnsSource> dns_module)
    : base_(std::move(base)),
      dns_module_(dns_module ? std::move(dns_module) : MakeDnsModuleSource()) {}

NetDetectorImpl::~NetDetectorImpl() {
    if (tcp_.empty() && udp_.empty() && http_.empty())
        return;
    // Probes own sockets registered with the net task: release them there.
    auto tables = std::make_shared<std::tuple<Table<TCPDetector>, Table<UDPDetector>,
                                              Table<HTTPDetector>>>(
        std::move(tcp_), std::move(udp_), std::move(http_));
    if (base_)
        KIVO::BASE::CKivoQueueRunner::AsyncRun(
            base_->GetQueueRunner(), [tables] {
                std::get<0>(*tables).clear();
                std::get<1>(*tables).clear();
                std::get<2>(*tables).clear();
            }, base_->GetNetTask(), 2);
}

bool NetDetectorImpl::Post(const std::function<void()>& job) {
    if (!base_)
        return false;
    return KIVO::BASE::CKivoQueueRunner::AsyncRun(base_->GetQueueRunner(), job,
                                                  base_->GetNetTask(), 2) != 0;
}

void NetDetectorImpl::Init() {
    if (base_)
        base_->AddModuleRef(kKivoModuleNetDetect);
}

void NetDetectorImpl::UnInit() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetDetectorImpl::UnInit] begin");
    if (!base_)
        return;
    // Posted, not waited for: jobs queued before it still run, and a caller
    // on the net task (a callback) is not cut off mid-delivery.
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    Post([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetDetectorImpl::UnInit] enter");
        self->tcp_.clear();
        self->udp_.clear();
        self->http_.clear();
        self->report_ = nullptr;
    });
    base_->RemoveModuleRef(kKivoModuleNetDetect);
}

// --- starts -----------------------------------------------------------------

uint32_t NetDetectorImpl::StartTCPDetect(const KivoNetDetectRequest& request,
                                         const KivoNetDetectCallback& callback) {
    return StartTargetProbe(Kind::kTcp, request, callback);
}

uint32_t NetDetectorImpl::StartUDPDetect(const KivoNetDetectRequest& request,
                                         const KivoNetDetectCallback& callback) {
    return StartTargetProbe(Kind::kUdp, request, callback);
}

uint32_t NetDetectorImpl::StartTargetProbe(Kind kind,
                                           const KivoNetDetectRequest& request,
                                           const KivoNetDetectCallback& callback) {
    const char* name = kind == Kind::kTcp ? "StartTCPDetect" : "StartUDPDetect";
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetDetectorImpl::%s] target %s, port %d", name,
              request.target.c_str(), request.port);
    if (!UsablePort(request.port) || request.target.empty())
        return 0;
    if (!callback) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetDetectorImpl::%s] detect callback is nullptr", name);
        return 0;
    }
    const uint32_t id = KIVO::AV::KivoGetNextSeq();
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    const bool posted = Post([weak, kind, id, request, callback] {
        auto self = weak.lock();
        if (!self)
            return;
        if (kind == Kind::kTcp)
            self->StartTargetJob(&self->tcp_, kind, id, request, callback);
        else
            self->StartTargetJob(&self->udp_, kind, id, request, callback);
    });
    return posted ? id : 0;
}

uint32_t NetDetectorImpl::StartHTTPDetect(const KivoHttpDetectRequest& request,
                                          const KivoNetDetectCallback& callback) {
    if (request.url.empty())
        return 0;
    const uint32_t id = KIVO::AV::KivoGetNextSeq();
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    const bool posted = Post([weak, id, request, callback] {
        if (auto self = weak.lock())
            self->StartHTTPJob(id, request, callback);
    });
    return posted ? id : 0;
}

template <class Probe>
void NetDetectorImpl::StartTargetJob(Table<Probe>* table,
                                     Kind kind,
                                     uint32_t id,
                                     const KivoNetDetectRequest& request,
                                     const KivoNetDetectCallback& callback) {
    const bool tcp = kind == Kind::kTcp;
    // UDP outcomes are never reported.
    const Delivery delivery{kind, TargetKey(request.target, request.port), id,
                            tcp && request.need_report, request.report_tag};
    if (table->count(delivery.key)) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetDetectorImpl::%s] already have the request %s",
                  tcp ? "StartTCPDetect" : "StartUDPDetect", delivery.key.c_str());
        auto result = std::make_shared<KivoNetDetectResult>();
        result->request_id = id;
        result->error_code = tcp ? kDetectTcpPending : kDetectUdpPending;
        callback(result);
        return;
    }
    auto info = std::make_shared<DetectInfo<Probe>>();
    info->id = id;
    info->callback = callback;
    info->probe = std::make_shared<Probe>(dns_module_);
    (*table)[delivery.key] = info;
    auto probe = info->probe;
    bool started = false;
    if constexpr (std::is_same<Probe, TCPDetector>::value)
        started = probe->StartTCPDetect(id, request.target, request.port, request.use_dns_module,
                                        request.connect_timeout_ms, request.messages,
                                        ProbeCallback(delivery));
    else
        started = probe->StartUDPDetect(id, request.target, request.port, request.use_dns_module,
                                        request.messages, ProbeCallback(delivery));
    if (!started)
        Deliver(delivery, kDetectStartRefused, nullptr);
}

void NetDetectorImpl::StartHTTPJob(uint32_t id,
                                   const KivoHttpDetectRequest& request,
                                   const KivoNetDetectCallback& callback) {
    const Delivery delivery{Kind::kHttp,
                            request.use_dns_module ? TargetKey(request.url, request.port)
                                                   : request.url,
                            id, request.need_report, 0};
    auto pending = http_.find(delivery.key);
    if (pending != http_.end()) {
        if (request.use_dns_module && !callback) {
            // A newer probe nobody waits for takes the place of the pending one.
            http_.erase(pending);
        } else {
            if (!request.use_dns_module)
                syslog_ex(1, kivolog_notice, kTag, __LINE__,
                          "[NetDetectorImpl::StartHTTPDetect] already start the detect");
            if (callback) {
                auto result = std::make_shared<KivoNetDetectResult>();
                result->request_id = id;
                result->error_code = kDetectHttpPending;
                callback(result);
            }
            return;
        }
    }
    auto info = std::make_shared<DetectInfo<HTTPDetector>>();
    info->id = id;
    info->callback = callback;
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    info->probe = std::make_shared<HTTPDetector>(
        dns_module_, [weak](const std::function<void()>& job) {
            if (auto self = weak.lock())
                self->Post(job);
        });
    http_[delivery.key] = info;
    auto probe = info->probe;
    if (!probe->StartHTTPDetect(id, request.url, request.use_dns_module, request.host,
                                request.port, request.post_json, ProbeCallback(delivery)))
        Deliver(delivery, kDetectHttpNotStarted, nullptr);
}

// --- outcomes -----------------------------------------------------------------

DetectProbeCallback NetDetectorImpl::ProbeCallback(const Delivery& delivery) {
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    return [weak, delivery](const std::shared_ptr<DetectProbeResult>& record) {
        if (auto self = weak.lock())
            self->Deliver(delivery, record ? record->error_code : 0, record);
    };
}

void NetDetectorImpl::Deliver(const Delivery& delivery,
                              int32_t code,
                              const std::shared_ptr<DetectProbeResult>& record) {
    switch (delivery.kind) {
        case Kind::kTcp:
            Deliver(&tcp_, delivery, code, record);
            break;
        case Kind::kUdp:
            Deliver(&udp_, delivery, code, record);
            break;
        case Kind::kHttp:
            Deliver(&http_, delivery, code, record);
            break;
    }
}

void NetDetectorImpl::LogOutcome(const Delivery& delivery, int32_t code) {
    switch (delivery.kind) {
        case Kind::kTcp:
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[NetDetectorImpl::NotifyTCPDetectResult] key %s, error %d",
                      delivery.key.c_str(), code);
            break;
        case Kind::kUdp:
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[NetDetectorImpl::NotifyUDPDetectResult] key %s, error %d",
                      delivery.key.c_str(), code);
            break;
        case Kind::kHttp:
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[NetDetectorImpl::NotifyHTTPDetectResult] detectUrl: %s, error: %d",
                      delivery.key.c_str(), code);
            break;
    }
}

template <class Probe>
void NetDetectorImpl::Deliver(Table<Probe>* table,
                              const Delivery& delivery,
                              int32_t code,
                              const std::shared_ptr<DetectProbeResult>& record) {
    auto it = table->find(delivery.key);
    // Gone after a stop, UnInit or (HTTP) a replacement; the id tells a newer
    // probe under the same key from this one.
    if (it == table->end() || it->second->id != delivery.id)
        return;
    // The entry stays pending while it is told and reported, and is removed
    // last.
    auto info = it->second;
    LogOutcome(delivery, code);

    auto result = std::make_shared<KivoNetDetectResult>();
    result->request_id = delivery.id;
    result->error_code = code;
    if (record) {
        result->ip = record->ip;
        result->port = record->port;
        result->start_time_ms = record->start_ms;
        result->end_time_ms = record->end_ms;
        result->dns_begin_ms = record->dns_begin_ms;
        result->dns_end_ms = record->dns_end_ms;
        result->items = std::move(record->items);
        switch (delivery.kind) {
            case Kind::kTcp:
                result->cost_ms = record->connect_ms;
                break;
            case Kind::kHttp:
                result->cost_ms = record->end_ms - record->start_ms;
                break;
            case Kind::kUdp:
                break;
        }
    }
    if (info->callback)
        info->callback(result);
    if (delivery.need_report && report_ && record && delivery.kind != Kind::kUdp) {
        auto report = std::make_shared<KivoDetectReportInfo>();
        report->detect_type = delivery.kind == Kind::kTcp ? 0 : 1;
        report->report_tag = delivery.kind == Kind::kTcp ? delivery.report_tag : 0;
        report->error_code = code;
        report->key = delivery.key;
        report->ip = result->ip;
        report->port = result->port;
        report->start_time_ms = result->start_time_ms;
        report->end_time_ms = result->end_time_ms;
        report->dns_begin_ms = result->dns_begin_ms;
        report->dns_end_ms = result->dns_end_ms;
        KivoDetectReportDelegate delegate = report_;
        delegate(report);
    }
    // Still the same entry: whatever a callback or the delegate asks of the
    // detector is posted and runs after this.
    table->erase(it);
}

// --- stops and the delegate -----------------------------------------------------

template <class Probe>
void NetDetectorImpl::Stop(Table<Probe>* table, uint32_t id) {
    for (auto it = table->begin(); it != table->end(); ++it) {
        if (it->second->id == id) {
            table->erase(it);
            return;
        }
    }
}

void NetDetectorImpl::StopTCPDetect(uint32_t id) {
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    Post([weak, id] {
        if (auto self = weak.lock())
            Stop(&self->tcp_, id);
    });
}

void NetDetectorImpl::StopUDPDetect(uint32_t id) {
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    Post([weak, id] {
        if (auto self = weak.lock())
            Stop(&self->udp_, id);
    });
}

void NetDetectorImpl::StopHTTPDetect(uint32_t id) {
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    Post([weak, id] {
        if (auto self = weak.lock())
            Stop(&self->http_, id);
    });
}

void NetDetectorImpl::SetReportDetectDelegate(const KivoDetectReportDelegate& delegate) {
    std::weak_ptr<NetDetectorImpl> weak = shared_from_this();
    Post([weak, delegate] {
        if (auto self = weak.lock())
            self->report_ = delegate;
    });
}

}  // namespace CONNECTION
}  // namespace KIVO
