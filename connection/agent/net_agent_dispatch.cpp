#include "connection/agent/net_agent_dispatch.h"

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/runner/kivo_conn_queue_runner.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "agent_dispatch";
const char kLocalGroupName[] = "localdns";

}  // namespace

CNetAgentLocalDNSDispatch::CNetAgentLocalDNSDispatch(KIVO::BASE::CKivoQueueRunner* runner,
                                                     CKIVOTaskBase* task)
    : runner_(runner), task_(task) {
    if (task_)
        task_->AddRef();
}

CNetAgentLocalDNSDispatch::~CNetAgentLocalDNSDispatch() {
    if (task_)
        task_->Release();
}

bool CNetAgentLocalDNSDispatch::StartLocalDNSDispatch(const std::string& domain,
                                                      const DispatchLookupCallback& callback) {
    if (domain.empty())
        return false;
    auto dns = KivoConnectionDNS::GetInstance();
    if (!dns)
        return false;
    std::weak_ptr<CNetAgentLocalDNSDispatch> weak = shared_from_this();
    const NetAgentSettings settings = GetNetAgentSettings();
    return dns->LocalDNSAnsyncResolve(
        domain, [weak, callback, settings](const std::shared_ptr<DNSData>& data) {
            // Held while posting: the dispatch keeps its task alive.
            auto self = weak.lock();
            if (!self)
                return;
            KIVO::BASE::CKivoQueueRunner::SyncRun(
                self->runner_,
                [weak, callback, data, settings] {
                    if (weak.expired() || !callback)
                        return;
                    if (!data || data->ips.empty()) {
                        callback(kAgentErrorLocalLookupEmpty, nullptr);
                        return;
                    }
                    auto info = std::make_shared<KivoNetAgentAddressInfo>();
                    for (const auto& entry : data->ips) {
                        NetAgentAddressGroup group;
                        group.name = kLocalGroupName;
                        group.quic_addresses.push_back(
                            entry.ip + ":" + std::to_string(settings.local_dns_quic_port));
                        group.tcp_addresses.push_back(
                            entry.ip + ":" + std::to_string(settings.local_dns_tcp_port));
                        info->groups.push_back(std::move(group));
                    }
                    callback(0, info);
                },
                self->task_);
        });
}

CNetAgentKivoNSDispatch::CNetAgentKivoNSDispatch(KIVO::BASE::CKivoQueueRunner* runner,
                                                 CKIVOTaskBase* task)
    : runner_(runner), task_(task) {
    if (task_)
        task_->AddRef();
}

CNetAgentKivoNSDispatch::~CNetAgentKivoNSDispatch() {
    if (task_)
        task_->Release();
}

bool CNetAgentKivoNSDispatch::StartKivoNSDispatch(int timeout_ms,
                                                  const DispatchLookupCallback& callback) {
    auto dns = KivoConnectionDNS::GetInstance();
    if (!dns)
        return false;
    std::weak_ptr<CNetAgentKivoNSDispatch> weak = shared_from_this();
    return dns->GetNetAgentAddressInfo(
        timeout_ms, [weak, callback](const std::shared_ptr<KivoNetAgentAddressInfoEvent>& event) {
            // Held while posting: the dispatch keeps its task alive.
            auto self = weak.lock();
            if (!self)
                return;
            KIVO::BASE::CKivoQueueRunner::SyncRun(
                self->runner_,
                [weak, callback, event] {
                    if (weak.expired() || !callback || !event)
                        return;
                    callback(static_cast<uint32_t>(event->error),
                             std::make_shared<KivoNetAgentAddressInfo>(event->info));
                },
                self->task_);
        });
}

CNetAgentDispatchManage::CNetAgentDispatchManage(const KivoAppInfo& app,
                                                 KIVO::BASE::CKivoQueueRunner* runner,
                                                 CKIVOTaskBase* task)
    : CKIVOTimer(0, task), app_(app), runner_(runner), task_(task) {
    if (task_)
        task_->AddRef();
}

CNetAgentDispatchManage::~CNetAgentDispatchManage() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentDispatchManage::~CNetAgentDispatchManage]");
    KillTimer(kKivoAllTimers);
    if (task_)
        task_->Release();
}

void CNetAgentDispatchManage::StartDispatchRequest(uint32_t reason,
                                                   const std::string& default_domain,
                                                   const ResultCallback& callback) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentDispatchManage::StartDispatchRequest] reason = %d defaultDomain = %s",
              static_cast<int>(reason), default_domain.c_str());
    if (running_)
        return;
    callback_ = callback;
    running_ = std::make_shared<Running>();
    info_ = std::make_shared<DispatchInfo>();
    info_->begin_time_ms = NetAgentNowMs();
    info_->local_dns_info = std::make_shared<LocalDNSDispatchRequestInfo>();
    info_->local_dns_info->domain = default_domain;
    info_->kivons_info = std::make_shared<KivoNSDispatchRequestInfo>();

    std::weak_ptr<CNetAgentDispatchManage> weak = shared_from_this();
    auto local = std::make_shared<CNetAgentLocalDNSDispatch>(runner_, task_);
    if (local->StartLocalDNSDispatch(
            default_domain,
            [weak](uint32_t code, const std::shared_ptr<KivoNetAgentAddressInfo>& info) {
                if (auto self = weak.lock())
                    self->OnLocalResult(code, info);
            }))
        running_->local_dispatch = local;
    auto kivons = std::make_shared<CNetAgentKivoNSDispatch>(runner_, task_);
    if (kivons->StartKivoNSDispatch(
            kNameServiceTimeoutMs,
            [weak](uint32_t code, const std::shared_ptr<KivoNetAgentAddressInfo>& info) {
                if (auto self = weak.lock())
                    self->OnKivoNSResult(code, info);
            }))
        running_->kivons_dispatch = kivons;
    SetTimer(kTimeoutMs, kTimeoutTimerId, 1);
}

void CNetAgentDispatchManage::OnLocalResult(uint32_t code,
                                            const std::shared_ptr<KivoNetAgentAddressInfo>& info) {
    if (!running_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentDispatchManage::StartLocalDispatch] empty may be success kivons "
                  "dispatch");
        return;
    }
    if (code == 0) {
        info_->kivons_info.reset();
        NotifyRequestResult(0, info);
        return;
    }
    if (info_->local_dns_info)
        info_->local_dns_info->code = code;
    if (!running_->kivons_dispatch) {
        NotifyRequestResult(code, info);
        return;
    }
    running_->local_dispatch.reset();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentDispatchManage::StartKivoNSDispatch] wait kivons dispatch");
}

void CNetAgentDispatchManage::OnKivoNSResult(uint32_t code,
                                             const std::shared_ptr<KivoNetAgentAddressInfo>& info) {
    if (!running_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentDispatchManage::StartKivoNSDispatch] empty may be success local "
                  "dispatch");
        return;
    }
    if (code == 0) {
        info_->local_dns_info.reset();
        NotifyRequestResult(0, info);
        return;
    }
    if (info_->kivons_info)
        info_->kivons_info->code = code;
    if (!running_->local_dispatch) {
        NotifyRequestResult(code, info);
        return;
    }
    running_->kivons_dispatch.reset();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentDispatchManage::StartKivoNSDispatch] wait local dns");
}

void CNetAgentDispatchManage::OnTimer(unsigned int id) {
    if (id != kTimeoutTimerId || !info_)
        return;
    if (info_->local_dns_info)
        info_->local_dns_info->code = static_cast<uint32_t>(kAgentErrorDispatchTimeout);
    if (info_->kivons_info)
        info_->kivons_info->code = static_cast<uint32_t>(kAgentErrorDispatchTimeout);
    NotifyRequestResult(static_cast<uint32_t>(kAgentErrorDispatchTimeout), nullptr);
}

void CNetAgentDispatchManage::NotifyRequestResult(
    uint32_t code,
    const std::shared_ptr<KivoNetAgentAddressInfo>& info) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentDispatchManage::NotifyRequestResult] notify dispatch result code = %u",
              code);
    if (!running_)
        return;
    KillTimer(kKivoAllTimers);
    running_.reset();
    std::shared_ptr<DispatchInfo> result = std::move(info_);
    info_.reset();
    result->code = code;
    result->address_info = info;
    result->end_time_ms = NetAgentNowMs();
    ResultCallback callback = callback_;
    auto keep = shared_from_this();
    if (callback)
        callback(result);
}

}  // namespace CONNECTION
}  // namespace KIVO
