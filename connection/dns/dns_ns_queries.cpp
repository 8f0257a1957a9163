// The name-service queries of DNSResolveRequest: network-trace configuration,
// NTP servers, access-hub addresses and the name-service address list. At
// most one query of each kind runs; its slot lives from the start until its
// handler or StopAllRequest ends it.
#include <utility>

#include "base/log/kivo_log.h"
#include "connection/dns/dns_resolve_request.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "DNSImpl";

// Takes the slot when it is still the one a handler was started for.
template <class Slot>
std::shared_ptr<Slot> TakeSlot(std::recursive_mutex& mutex,
                               std::shared_ptr<Slot>& slot,
                               uint64_t id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!slot || slot->id != id)
        return nullptr;
    std::shared_ptr<Slot> taken = std::move(slot);
    slot.reset();
    return taken;
}

// The request of a slot that is still current, read under its mutex.
template <class Slot>
auto CurrentRequest(std::recursive_mutex& mutex, const std::shared_ptr<Slot>& slot, uint64_t id)
    -> decltype(slot->request) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!slot || slot->id != id || !slot->task)
        return nullptr;
    return slot->request;
}

}  // namespace

// --- network-trace configuration ------------------------------------------

bool DNSResolveRequest::GetNetworkTraceConfig(int timeout_ms, const TraceCallback& callback) {
    if (timeout_ms == 0 || !callback)
        return false;
    std::lock_guard<std::recursive_mutex> lock(trace_mutex_);
    if (trace_slot_) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__,
                  "[DNSResolveRequest::GetNetworkTraceConfig] already get config");
        // A later caller is answered by the running query too.
        trace_slot_->callbacks.push_back(callback);
        return true;
    }
    CKIVOTaskBase* task = GetTaskFromPool();
    if (!task) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[DNSResolveRequest::GetNetworkTraceConfig] get task from pool fail");
        return false;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::GetNetworkTraceConfig] start");
    auto slot = std::make_shared<TraceSlot>();
    slot->id = NextId();
    slot->task = task;
    slot->request = new CKivoNSNetworkTraceConfigRequest(address_manager_, Config());
    slot->callbacks.push_back(callback);
    trace_slot_ = slot;
    GetNetworkTraceAsync(timeout_ms, task, slot->id);
    return true;
}

void DNSResolveRequest::GetNetworkTraceAsync(int timeout_ms,
                                             CKIVOTaskBase* task,
                                             uint64_t slot_id) {
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    auto handler = [weak, slot_id](const std::shared_ptr<KivoNSNetworkTraceConfigResult>& result,
                                   const std::shared_ptr<KivoNSRequestEvent>&) {
        auto self = weak.lock();
        if (!self)
            return;
        auto event = std::make_shared<KivoNSConfigEvent>();
        event->error = result ? result->error : kKivoNSTraceNoResult;
        if (result)
            event->config = result->config;
        auto slot = TakeSlot(self->trace_mutex_, self->trace_slot_, slot_id);
        if (!slot)
            return;
        self->ReleaseRequestObjectInTask(slot->task, slot->request);
        self->ReleaseTaskToPool(slot->task);
        for (const auto& callback : slot->callbacks)
            callback(event);
    };
    auto job = [weak, timeout_ms, slot_id, handler] {
        auto self = weak.lock();
        if (!self)
            return;
        // Deletion of the request is queued behind this job on the same task.
        if (auto* request = CurrentRequest(self->trace_mutex_, self->trace_slot_, slot_id))
            request->GetNetworkTraceConfig(timeout_ms, handler);
    };
    if (!PostToTask(task, job)) {
        if (auto slot = TakeSlot(trace_mutex_, trace_slot_, slot_id)) {
            delete slot->request;
            ReleaseTaskToPool(slot->task);
        }
    }
}

// --- NTP servers -----------------------------------------------------------

bool DNSResolveRequest::GetNtpServerConfig(int timeout_ms, const NtpCallback& callback) {
    if (timeout_ms == 0 || !callback)
        return false;
    std::lock_guard<std::recursive_mutex> lock(ntp_mutex_);
    if (ntp_slot_) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__,
                  "[DNSResolveRequest::GetNtpServerConfig] already get config");
        ntp_slot_->callbacks.push_back(callback);
        return true;
    }
    CKIVOTaskBase* task = GetTaskFromPool();
    if (!task) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[DNSResolveRequest::GetNtpServerConfig] get task from pool fail");
        return false;
    }
    auto slot = std::make_shared<NtpSlot>();
    slot->id = NextId();
    slot->task = task;
    slot->callbacks.push_back(callback);
    slot->request = GetNtpServerInner(timeout_ms, task, slot->id);
    if (!slot->request) {
        ReleaseTaskToPool(task);
        return false;
    }
    ntp_slot_ = slot;
    return true;
}

CKivoNSNtpServerConfigRequest* DNSResolveRequest::GetNtpServerInner(int timeout_ms,
                                                                    CKIVOTaskBase* task,
                                                                    uint64_t slot_id) {
    auto* request = new CKivoNSNtpServerConfigRequest(address_manager_, Config());
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    auto handler = [weak, slot_id](const std::shared_ptr<KivoNSNtpServerConfigResult>& result,
                                   const std::shared_ptr<KivoNSRequestEvent>&) {
        auto self = weak.lock();
        if (!self)
            return;
        auto event = std::make_shared<KivoNSNtpEvent>();
        event->error = result ? result->error : kKivoNSNtpNoResult;
        if (result)
            event->servers = result->servers;
        auto slot = TakeSlot(self->ntp_mutex_, self->ntp_slot_, slot_id);
        if (!slot)
            return;
        self->ReleaseRequestObjectInTask(slot->task, slot->request);
        self->ReleaseTaskToPool(slot->task);
        for (const auto& callback : slot->callbacks)
            callback(event);
    };
    auto job = [weak, request, timeout_ms, handler] {
        if (!weak.expired())
            request->GetNtpServerConfig(timeout_ms, handler);
    };
    if (!PostToTask(task, job)) {
        delete request;
        return nullptr;
    }
    return request;
}

// --- access-hub addresses --------------------------------------------------

bool DNSResolveRequest::GetNetAgentAddressInfo(int timeout_ms, const NetAgentCallback& callback) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::GetNetAgentAddressInfo] timeout = %d", timeout_ms);
    std::lock_guard<std::recursive_mutex> lock(net_agent_mutex_);
    if (net_agent_slot_) {
        // The running query reports to the latest caller only.
        net_agent_slot_->callbacks.assign(1, callback);
        syslog_ex(1, kivolog_warn, kTag, __LINE__,
                  "[DNSResolveRequest::GetNetAgentAddressInfo] already get cover delegate");
        return true;
    }
    CKIVOTaskBase* task = GetTaskFromPool();
    if (!task) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[DNSResolveRequest::GetNetAgentAddressInfo] get task from pool fail");
        return false;
    }
    auto slot = std::make_shared<NetAgentSlot>();
    slot->id = NextId();
    slot->task = task;
    slot->callbacks.assign(1, callback);
    slot->request = GetNetAgentAddressInner(timeout_ms, task, slot->id);
    if (!slot->request) {
        ReleaseTaskToPool(task);
        return false;
    }
    net_agent_slot_ = slot;
    return true;
}

CKivoNSNetAgentAddressRequest* DNSResolveRequest::GetNetAgentAddressInner(int timeout_ms,
                                                                          CKIVOTaskBase* task,
                                                                          uint64_t slot_id) {
    auto* request = new CKivoNSNetAgentAddressRequest(address_manager_, Config());
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    auto handler = [weak, slot_id](const std::shared_ptr<KivoNSGetNetAgentAddressResult>& result,
                                   const std::shared_ptr<KivoNSRequestEvent>&) {
        auto self = weak.lock();
        if (!self)
            return;
        auto event = std::make_shared<KivoNetAgentAddressInfoEvent>();
        event->error = result ? static_cast<int32_t>(result->error)
                              : static_cast<int32_t>(kKivoNSNetAgentNoResult);
        if (result) {
            event->message = result->message;
            event->info.reserved_word = result->reserved_word;
            event->info.random_text = result->crypto_rand;
            event->info.secret_text = result->crypto_secret;
            event->info.http_access_text = result->http_access_text;
            event->info.proxy_access_text = result->proxy_access_text;
            event->info.spare_text = result->spare_text;
            event->info.groups = result->groups;
        }
        // The slot is free again before the callback runs, outside its mutex.
        auto slot = TakeSlot(self->net_agent_mutex_, self->net_agent_slot_, slot_id);
        if (!slot)
            return;
        self->ReleaseRequestObjectInTask(slot->task, slot->request);
        self->ReleaseTaskToPool(slot->task);
        for (const auto& callback : slot->callbacks) {
            if (callback)
                callback(event);
        }
    };
    auto job = [weak, request, timeout_ms, handler] {
        if (!weak.expired())
            request->GetNetAgentAddressInfo(timeout_ms, handler);
    };
    if (!PostToTask(task, job)) {
        delete request;
        return nullptr;
    }
    return request;
}

// --- name-service address list ---------------------------------------------

void DNSResolveRequest::AutoUpdateKivoNSAddress(int timeout_ms) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::AutoUpdateKivoNSAddress] timeout = %d", timeout_ms);
    std::lock_guard<std::recursive_mutex> lock(address_mutex_);
    if (address_slot_) {
        syslog_ex(1, kivolog_warn, kTag, __LINE__,
                  "[DNSResolveRequest::AutoUpdateKivoNSAddress] already update");
        return;
    }
    CKIVOTaskBase* task = GetTaskFromPool();
    if (!task) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[DNSResolveRequest::AutoUpdateKivoNSAddress] get task from pool fail");
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[DNSResolveRequest::AutoUpdateKivoNSAddress] start");
    auto slot = std::make_shared<AddressSlot>();
    slot->id = NextId();
    slot->task = task;
    slot->request = new CKivoNSAddressRequest(address_manager_, Config());
    address_slot_ = slot;
    UpdateKivoNSAddressAsync(timeout_ms, task, slot->id);
}

void DNSResolveRequest::UpdateKivoNSAddressAsync(int timeout_ms,
                                                 CKIVOTaskBase* task,
                                                 uint64_t slot_id) {
    std::weak_ptr<DNSResolveRequest> weak = weak_from_this();
    auto handler = [weak, slot_id](const std::shared_ptr<KivoNSGetServerAddressResult>& result,
                                   const std::shared_ptr<KivoNSRequestEvent>&) {
        auto self = weak.lock();
        if (!self)
            return;
        auto slot = TakeSlot(self->address_mutex_, self->address_slot_, slot_id);
        if (!slot)
            return;
        self->ReleaseRequestObjectInTask(slot->task, slot->request);
        self->ReleaseTaskToPool(slot->task);
        if (!result)
            return;
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[DNSResolveRequest::AutoUpdateKivoNSAddress] code = %u, ipSize = %d",
                  result->error, static_cast<int>(result->addresses.size()));
        if (result->error != 0)
            return;
        if (auto delegate = self->address_update())
            delegate(self->Config(), self->strategy_.load(), result->addresses);
    };
    auto job = [weak, timeout_ms, slot_id, handler] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto* request = CurrentRequest(self->address_mutex_, self->address_slot_, slot_id))
            request->GetKivoNSAddress(timeout_ms, handler);
    };
    if (!PostToTask(task, job)) {
        if (auto slot = TakeSlot(address_mutex_, address_slot_, slot_id)) {
            delete slot->request;
            ReleaseTaskToPool(slot->task);
        }
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
