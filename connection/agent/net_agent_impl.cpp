/*
 * Runs one agent that obtains server addresses, keeps links to them and lends link streams to the
 * HTTP, proxy and business request managers. Public calls mostly copy their arguments and post a
 * job to the agent task, so state_, connects_, addresses_ and the delegates are worked on there
 * without locks. An address result, given by the caller or fetched by a dispatch on a second task,
 * moves state_ forward and wakes the managers; connection callbacks then move it between
 * connecting, connected and disconnected. Init has to start the task before posted work can run,
 * and the object must be owned by a shared_ptr because late callbacks check a weak reference to
 * it.
 */
#include "connection/agent/net_agent_impl.h"

#include <algorithm>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_task.h"
#include "base/thread/kivo_time.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_connect.h"
#include "connection/agent/net_agent_dispatch.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/monitor/kivo_connection_monitor.h"
#include "connection/quic/libquic_cli/quic_api.h"
#include "connection/runner/kivo_conn_queue_runner.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "NetAgentImpl";

// Decides whether a dispatch result still belongs to the current app. A dispatch begun for app_id
// 7 that finishes after SetAppInfo switched to app_id 8 compares unequal, and OnDispatchResult
// drops it.
bool SameApp(const KivoAppInfo& a, const KivoAppInfo& b) {
    // The user id may change without invalidating a dispatch.
    return a.app_id == b.app_id && a.biz_type == b.biz_type && a.mode == b.mode &&
           a.device_id == b.device_id;
}

}  // namespace

// Creates the agent task without starting it; Init does that. quic_init here is paired with
// quic_uninit in the destructor.
NetAgentImpl::NetAgentImpl()
    : task_(new CKIVOTaskIO("ag", 10, 1)), base_(BaseImpl::GetInstance()) {
    const NetAgentSettings settings = GetNetAgentSettings();
    // These two texts are starting values. UpdateNetAgentAddress replaces each one when an address
    // result carries a non-empty text.
    random_text_ = settings.random_text;
    secret_text_ = settings.secret_text;
    proxy_.SetPushServiceName(settings.push_service_name);
    http_.SetRequestCallback(this);
    proxy_.SetRequestCallback(this);
    business_.SetRequestCallback(this);
    quic_init();
}

NetAgentImpl::~NetAgentImpl() {
    // The managers hold a raw pointer to this object, so it is taken back before teardown goes on.
    http_.SetRequestCallback(nullptr);
    proxy_.SetRequestCallback(nullptr);
    quic_uninit();
    task_->Stop();
    KillTimer(kKivoAllTimers);
    // Each connection was given a raw pointer to addresses_, so the list is emptied in the body,
    // while that member still exists.
    connects_.clear();
    dispatch_.reset();
    if (dispatch_task_) {
        // Tasks are stopped first and then given up through Release, not delete. This one exists
        // only if a dispatch was started and not yet released.
        dispatch_task_->Stop();
        dispatch_task_->Release();
    }
    task_->Release();
}

// Yields null when there is no base instance; callers pass the result on unchecked.
KIVO::BASE::CKivoQueueRunner* NetAgentImpl::GetQueueRunner() const {
    return base_ ? base_->GetQueueRunner() : nullptr;
}

CKIVOTaskBase* NetAgentImpl::GetAgentTask() const {
    return task_;
}

// The way from a caller's thread to the agent task. Jobs capture their arguments by value because
// the caller's variables may be gone when the job runs.
void NetAgentImpl::Post(const std::function<void()>& job) {
    KIVO::BASE::CKivoQueueRunner::AsyncRun(GetQueueRunner(), job, task_, 2);
}

// --- public operations ------------------------------------------------------

int NetAgentImpl::Init() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::Init] quicVersion= %s,buildtime=%s",
              quic_get_version(), quic_get_build_time());
    // A repeated Init finds the task running and does not start it again, but it still posts
    // HandleInit, which drops the present connections and addresses.
    if (!task_->IsStarted()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "%s, start agent task", "Init");
        task_->Start();
    }
    Post([this] { HandleInit(); });
    if (!monitor_)
        monitor_ = KivoConnectionMonitor::GetInstance();
    // A delegate id of 0 means not registered, which keeps a second Init from registering twice.
    if (monitor_ && monitor_delegate_ == 0) {
        // The monitor gets a weak reference, so the registration does not keep the agent alive and
        // a notification after its destruction does nothing. If no shared_ptr owned the agent,
        // lock would fail and network changes would go unnoticed.
        std::weak_ptr<NetAgentImpl> weak = weak_from_this();
        monitor_delegate_ = monitor_->RegisterMonitorDelegate([weak](KivoConnectionNetType type) {
            if (auto self = weak.lock())
                self->NotifyNetworkChange(type);
        });
    }
    return 0;
}

void NetAgentImpl::UnInit() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::UnInit] begin");
    // Queued ahead of the Stop call below, while the task can still accept work.
    Post([this] { HandleUnInit(); });
    if (monitor_) {
        // Removing the delegate before the task stops ends the source of network change jobs.
        // Setting the id back to 0 lets a later Init register again.
        if (monitor_delegate_ != 0)
            monitor_->RemoveMonitorDelegate(monitor_delegate_);
        monitor_delegate_ = 0;
        monitor_.reset();
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::UnInit][thread_stop] start stop ag");
    const uint64_t start = kivo_gettickcount_millisecond();
    task_->Stop();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentImpl::UnInit][thread_stop] stop ag ok stopcost = %llu",
              static_cast<unsigned long long>(kivo_gettickcount_millisecond() - start));
}

void NetAgentImpl::SetAppInfo(const KivoAppInfo& info) {
    Post([this, info] {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::SetAppInfo] appID = %u, bizType = %d,mode = %d,userID = %s, "
                  "deviceID = %s",
                  info.app_id, static_cast<int>(info.biz_type), info.mode, info.user_id.c_str(),
                  info.device_id.c_str());
        // Affects what is started from now on: StartConnect hands app_ to new connections only. A
        // dispatch in flight is checked against the new value when its result arrives.
        app_ = info;
    });
}

void NetAgentImpl::SetUserInfo(const std::string& user_id) {
    Post([this, user_id] {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::SetUserInfo] userid = %s",
                  user_id.c_str());
        // SameApp ignores this field, so a dispatch in flight stays valid when the user changes.
        app_.user_id = user_id;
    });
}

void NetAgentImpl::SetNetAgentDefaultDomain(const std::string& domain) {
    Post([this, domain] {
        // Read when a dispatch starts, so a change takes effect from the next StartDispatch.
        default_domain_ = domain;
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::SetNetAgentDefaultDomain] m_agentDefaultDomain = %s",
                  domain.c_str());
    });
}

void NetAgentImpl::SetNetAgentBackupInfo(const std::vector<std::string>& addresses) {
    // Stored only; the address manager receives the list at the next UpdateNetAgentAddress.
    Post([this, addresses] { backup_hosts_ = addresses; });
}

// The caller keeps ownership of info, which is copied before the call returns because the job runs
// later. Null is a valid argument and asks the agent to run its own dispatch.
void NetAgentImpl::SetDispatchResult(KivoNetAgentAddressInfo* info) {
    std::shared_ptr<KivoNetAgentAddressInfo> copy;
    if (info)
        copy = std::make_shared<KivoNetAgentAddressInfo>(*info);
    Post([this, copy] { HandleSetDispatchResult(copy); });
}

// The limit is ignored; the posted job is empty.
void NetAgentImpl::SetRequestFreqLimit(unsigned) {
    Post([] {});
}

unsigned NetAgentImpl::StartHttpRequest(const NetAgentHttpRequest& request,
                                        const NetAgentHttpCompletion& completion,
                                        const HttpRequestConfig* config) {
    // A rejected request returns 0 and its completion is not called, so callers have to check the
    // return value.
    if (!completion || request.service.empty() || request.path.empty())
        return 0;
    const uint32_t seq = KIVO::AV::KivoGetNextSeq();
    // Taken on the calling thread, so time spent waiting in the task queue counts as part of the
    // request.
    const uint64_t start = NetAgentNowMs();
    const HttpRequestConfig options = config ? *config : HttpRequestConfig();
    Post([this, seq, start, request, completion, options] {
        http_.StartRequest(seq, start, request, completion, options);
    });
    return seq;
}

int NetAgentImpl::ConnectProxy(const NetAgentProxyConnectRequest& request, unsigned timeout_ms) {
    const uint32_t seq = KIVO::AV::KivoGetNextSeq();
    const uint64_t start = NetAgentNowMs();
    Post([this, seq, start, request, timeout_ms] {
        proxy_.ConnectProxy(seq, start, request, timeout_ms);
    });
    // The returned number is the handle for DisconnectProxy and SendProxyData, both of which
    // refuse 0.
    return static_cast<int>(seq);
}

void NetAgentImpl::DisconnectProxy(unsigned seq) {
    if (seq == 0)
        return;
    Post([this, seq] { proxy_.DisconnectProxy(seq); });
}

int NetAgentImpl::SendProxyData(unsigned seq,
                                const std::string& data,
                                const NetAgentProxyDataExtra& extra) {
    // Checked before posting so that the caller gets the error at once. A return of 0 means that
    // the data was queued, not that it was sent.
    if (seq == 0 || data.empty())
        return kAgentErrorBadProxyArguments;
    // The id is drawn in the caller's thread, ahead of the job that uses it.
    const uint64_t tx_id = KIVO::BASE::KivoGetTxID();
    Post([this, seq, data, tx_id, extra] { proxy_.SendProxyData(seq, data, tx_id, extra); });
    return 0;
}

void NetAgentImpl::SetNetAgentProxyServicesConnectEventDelegate(
    const ProxyServicesConnectDelegate& delegate) {
    Post([this, delegate] { proxy_.SetProxyServicesConnectEventDelegate(delegate); });
}

// The return value is 0 in every case; the outcome arrives through the callback. The inner
// function captures that callback and not the agent, and a null callback merely discards the
// result.
unsigned NetAgentImpl::GetInitConfigByAgent(NetAgentBusinessType type,
                                            int timeout_ms,
                                            const std::string& text,
                                            unsigned long long value,
                                            const NetAgentInitConfigCallback& callback) {
    Post([this, type, timeout_ms, text, value, callback] {
        business_.GetInitConfigByAgent(
            type, timeout_ms, text, value,
            [callback](uint32_t result, NetAgentBusinessType kind, const std::string& config) {
                if (!callback)
                    return;
                auto record = std::make_shared<NetAgentInitConfigResult>();
                record->code = result;
                record->business_type = kind;
                record->config_text = config;
                callback(record);
            });
    });
    return 0;
}

// Like the setters below it, this swaps the delegate in a job on the agent task. Events handled by
// earlier jobs still go to the old delegate.
void NetAgentImpl::SetDispatchResultUpdateDelegate(const DispatchResultUpdateDelegate& delegate) {
    Post([this, delegate] { dispatch_update_ = delegate; });
}

void NetAgentImpl::SetReportDispatchEventDelegate(const ReportDispatchEventDelegate& delegate) {
    Post([this, delegate] { dispatch_report_ = delegate; });
}

void NetAgentImpl::SetReportNetAgentConnectEventDelegate(const ReportConnectEventDelegate& delegate) {
    Post([this, delegate] { connect_report_ = delegate; });
}

void NetAgentImpl::SetReportNetAgentDisconnectEventDelegate(
    const ReportDisconnectEventDelegate& delegate) {
    Post([this, delegate] { disconnect_report_ = delegate; });
}

void NetAgentImpl::SetReportNetAgentProxyEventDelegate(const ReportProxyEventDelegate& delegate) {
    Post([this, delegate] { proxy_.SetReportNetAgentProxyEventDelegate(delegate); });
}

// --- jobs on "ag" -----------------------------------------------------------

void NetAgentImpl::HandleInit() {
    // Set before Reset on purpose: with AgentInit, Reset skips its first branch, so requests the
    // managers already hold are kept.
    state_ = AgentInit;
    Reset();
    business_.ResetRefreshFlag();
    SetTimer(kTickMs, kTickTimerId, 0);
}

// Opposite order to HandleInit: Reset runs while state_ still has its old value, so a state beyond
// AgentInit makes it stop the pending requests. Only then is the state lowered.
void NetAgentImpl::HandleUnInit() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::UnInit] enter");
    Reset();
    business_.ResetRefreshFlag();
    state_ = AgentUnInit;
    dispatch_failures_ = 0;
}

// Returns the agent to having no connections, no addresses and no dispatch. It leaves state_
// alone, so each caller sets the state that fits.
void NetAgentImpl::Reset() {
    if (state_ > AgentInit) {
        http_.StopAllRequests();
        proxy_.StopAllRequests();
        business_.ClearRequests();
    }
    // The member list is emptied first and each callback is removed before Disconnect, so closing
    // a connection cannot re-enter OnConnectClose and alter the list or state_ during the loop.
    auto connects = std::move(connects_);
    connects_.clear();
    for (const auto& connect : connects) {
        connect->SetConnectCallback(nullptr);
        connect->Disconnect();
    }
    // Connections go before addresses_, to which they were given a raw pointer.
    connects.clear();
    addresses_.reset();
    ReleaseDispatchManager();
}

// One periodic tick drives the timeouts of all three managers; request deadlines are therefore
// noticed with the granularity of kTickMs.
void NetAgentImpl::OnTimer(unsigned int id) {
    if (id != kTickTimerId)
        return;
    http_.CheckRequestTimeout();
    proxy_.CheckRequestTimeout();
    business_.CheckRequestTimeout();
}

void NetAgentImpl::HandleSetDispatchResult(const std::shared_ptr<KivoNetAgentAddressInfo>& info) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentImpl::SetDispatchResult][TagTime] haveResult = %d", info ? 1 : 0);
    // Made on first need and kept until Reset. The callback is how the address manager reaches
    // OnNeedDispatch.
    if (!addresses_) {
        addresses_.reset(new NetAgentAddressMgr());
        addresses_->SetCallback(this);
    }
    if (info) {
        // A supplied result skips dispatch and connects at once. A result fetched by the agent
        // goes through CheckLaunchConnect instead, which only notifies the managers.
        UpdateNetAgentAddress(info, false);
        state_ = AgentDispatchSucceed;
        LaunchConnect();
        return;
    }
    // The state has to be AgentDispatching before the dispatch starts, because
    // HandleDispatchResult advances or retries only from that state.
    state_ = AgentDispatching;
    StartDispatch(kDispatchReasonInit);
}

// --- dispatch -------------------------------------------------------------------

bool NetAgentImpl::CreateDispatchManager() {
    // A non-null dispatch_ marks a dispatch in progress, so there is at most one. A further
    // request is refused, not queued, until ReleaseDispatchManager clears it.
    if (dispatch_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::CreateDispatchManager] already dispatching");
        return false;
    }
    if (!dispatch_task_)
        dispatch_task_ = new CKIVOTaskBase("ag-dispatch", 10, 1);
    if (!dispatch_task_->IsStarted())
        dispatch_task_->Start();
    dispatch_ = std::make_shared<CNetAgentDispatchManage>(app_, GetQueueRunner(), dispatch_task_);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::CreateDispatchManager]");
    return true;
}

// Starts the request on the dispatch task and brings its result back to the agent task. If a
// dispatch is already running the call does nothing, and the new reason is dropped.
void NetAgentImpl::StartDispatch(uint32_t reason) {
    if (!CreateDispatchManager())
        return;
    const KivoAppInfo app = app_;
    // The manager, domain, runner and task are copied to locals so that the two functions below
    // read no members from another thread.
    std::shared_ptr<CNetAgentDispatchManage> manager = dispatch_;
    const std::string domain = default_domain_;
    std::weak_ptr<NetAgentImpl> weak = weak_from_this();
    KIVO::BASE::CKivoQueueRunner* runner = GetQueueRunner();
    CKIVOTaskBase* task = task_;
    auto completion = [this, weak, runner, task, app, reason](const std::shared_ptr<DispatchInfo>& info) {
        KIVO::BASE::CKivoQueueRunner::AsyncRun(
            runner,
            [this, weak, app, reason, info] {
                // Tested inside the posted job, before the first use of this, since the agent may
                // have been destroyed while the result was on its way.
                if (weak.expired())
                    return;
                OnDispatchResult(app, reason, info);
            },
            task, 2);
    };
    KIVO::BASE::CKivoQueueRunner::SyncRun(
        runner, [manager, reason, domain, completion] {
            manager->StartDispatchRequest(reason, domain, completion);
        },
        dispatch_task_);
}

void NetAgentImpl::OnDispatchResult(const KivoAppInfo& app,
                                    uint32_t reason,
                                    const std::shared_ptr<DispatchInfo>& info) {
    // A result can arrive after HandleUnInit; it must not bring the agent back into a working
    // state.
    if (state_ == AgentUnInit) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::CheckDispatchState] current state uninited");
        ReleaseDispatchManager();
        return;
    }
    if (!SameApp(app, app_)) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::CheckDispatchState] appInfo is changed");
        // A dropped result must not keep later dispatches refused.
        ReleaseDispatchManager();
        return;
    }
    HandleDispatchResult(reason, info);
}

void NetAgentImpl::HandleDispatchResult(uint32_t reason, const std::shared_ptr<DispatchInfo>& info) {
    if (info && info->code == 0 && info->address_info) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::HandleDispatchResult] get new result, current state %s",
                  NetAgentStateName(state_));
        // A refresh that finishes while the agent is connected keeps AgentConnected; only a
        // dispatch the agent was waiting for advances the state.
        if (state_ == AgentDispatching)
            state_ = AgentDispatchSucceed;
        dispatch_failures_ = 0;
        HandleDispatchSuccess(reason, info->address_info);
    } else {
        // A failure in any other state, such as a refresh while connected, changes no state and
        // schedules no retry.
        if (state_ == AgentDispatching) {
            // ReDispatch checks for exactly this state when its delay is over, so it is set before
            // the job is posted.
            state_ = AgentDispatchFailed;
            // Reasons from kDispatchReasonRefreshAddress upward retry without touching the counter
            // and do not fall back to the backup hosts here. For lower reasons, were the limit 3,
            // failures one and two would dispatch again and the third would reset the counter and
            // use the backups.
            if (reason >= kDispatchReasonRefreshAddress) {
                ReDispatch(reason);
            } else if (++dispatch_failures_ < kDispatchTriesBeforeBackup) {
                ReDispatch(reason);
            } else {
                dispatch_failures_ = 0;
                HandleDispatchDefaultIP(reason);
            }
        }
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::HandleDispatchResult] dispatch failed, need retry");
    }
    // Successes and failures are both reported, provided there is a record to pass on.
    if (dispatch_report_ && info)
        dispatch_report_(info);
    // Comes last: until now dispatch_ is set, so a dispatch requested while the result was being
    // handled is refused. The retry from ReDispatch is delayed and starts after this release.
    ReleaseDispatchManager();
}

void NetAgentImpl::HandleDispatchSuccess(uint32_t reason,
                                         const std::shared_ptr<KivoNetAgentAddressInfo>& result) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::HandleDispatchSuccess] reason = %d",
              static_cast<int>(reason));
    // A refresh replaces the addresses for later connections. It neither calls dispatch_update_
    // nor wakes the managers.
    if (reason == kDispatchReasonRefreshAddress) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::HandleDispatchResult] noly update address");
        UpdateNetAgentAddress(result, false);
        return;
    }
    UpdateNetAgentAddress(result, false);
    if (dispatch_update_)
        dispatch_update_(app_, result);
    CheckLaunchConnect();
}

void NetAgentImpl::ReDispatch(uint32_t reason) {
    std::weak_ptr<NetAgentImpl> weak = weak_from_this();
    KIVO::BASE::CKivoQueueRunner::AsyncRun(
        GetQueueRunner(),
        [this, weak, reason] {
            if (weak.expired())
                return;
            syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::ReDispatch] current state %s",
                      NetAgentStateName(state_));
            // The state may have moved on during the delay, for instance through a network change
            // or a supplied result; a retry would then compete with newer work.
            if (state_ != AgentDispatchFailed)
                return;
            state_ = AgentDispatching;
            StartDispatch(reason);
        },
        task_, kReDispatchDelayMs);
}

void NetAgentImpl::HandleDispatchDefaultIP(uint32_t reason) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::HandleDispatchDefaultIP] reason = %d",
              static_cast<int>(reason));
    // Falling back counts as a success so that waiting requests can proceed. Nothing is passed to
    // dispatch_update_, as there is no new result.
    state_ = AgentDispatchSucceed;
    UpdateNetAgentAddress(nullptr, true);
    CheckLaunchConnect();
}

void NetAgentImpl::CheckLaunchConnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::CheckLaunchConnect] current state %s",
              NetAgentStateName(state_));
    // Opens no connection itself. It tells the managers that addresses are available, and does so
    // only in the state that guarantees it.
    if (state_ != AgentDispatchSucceed)
        return;
    http_.HandleDispatchSuccess();
    proxy_.HandleDispatchSuccess();
    business_.HandleDispatchSuccess();
}

// Safe to call with no dispatch running, as both members are checked or may be empty. The task is
// stopped before the agent's reference to the manager is dropped, and the next
// CreateDispatchManager makes a new pair.
void NetAgentImpl::ReleaseDispatchManager() {
    if (dispatch_task_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::ReleaseDispatchManager][thread_stop] start stop ag-dispatch");
        const uint64_t start = kivo_gettickcount_millisecond();
        dispatch_task_->Stop();
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentImpl::ReleaseDispatchManager][thread_stop] stop ag-dispatch ok stopcost = "
                  "%llu",
                  static_cast<unsigned long long>(kivo_gettickcount_millisecond() - start));
        dispatch_task_->Release();
        dispatch_task_ = nullptr;
    }
    dispatch_.reset();
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::ReleaseDispatchManager]");
}

void NetAgentImpl::UpdateNetAgentAddress(const std::shared_ptr<KivoNetAgentAddressInfo>& info,
                                         bool backup_only) {
    if (!addresses_) {
        addresses_.reset(new NetAgentAddressMgr());
        addresses_->SetCallback(this);
    }
    // Empty groups leave the address manager with the backup hosts alone; texts from earlier
    // results stay in use.
    if (backup_only) {
        addresses_->SetNetAgentAddress({}, backup_hosts_);
        return;
    }
    if (!info)
        return;
    // An empty random or secret text keeps the previous value, whereas the access texts below are
    // replaced even by empty ones. A result with only a new http_access_text therefore changes
    // that text, clears the proxy one and keeps the other two.
    if (!info->random_text.empty())
        random_text_ = info->random_text;
    if (!info->secret_text.empty())
        secret_text_ = info->secret_text;
    http_access_text_ = info->http_access_text;
    proxy_access_text_ = info->proxy_access_text;
    addresses_->SetNetAgentAddress(info->groups, backup_hosts_);
}

void NetAgentImpl::OnNeedDispatch() {
    // Without a network the refresh is skipped. If no monitor is held, the network is taken to be
    // present.
    if (monitor_ && monitor_->GetNetType() == kKivoNetTypeNone) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::OnNeedDispatch] current no network");
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentImpl::OnNeedDispatch]will only refresh dispatch info current state %s",
              NetAgentStateName(state_));
    // state_ is left as it is, so existing connections go on working during the refresh.
    StartDispatch(kDispatchReasonRefreshAddress);
}

// --- connections -------------------------------------------------------------

void NetAgentImpl::LaunchConnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentImpl::LaunchConnect] state %s m_connectList.size = %d",
              NetAgentStateName(state_), static_cast<int>(connects_.size()));
    // Once StartConnect has set AgentConnecting, further calls do nothing, so several requests
    // asking for a link share one attempt.
    if (state_ == AgentDispatchSucceed || state_ == AgentDisconnected)
        StartConnect();
}

void NetAgentImpl::StartConnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::StartConnect][TagTime] current state %s",
              NetAgentStateName(state_));
    // The connection gets the raw address manager pointer, which is why Reset drops connections
    // before addresses_.
    auto connect = std::make_shared<NetAgentConnect>(addresses_.get(), secret_text_, random_text_,
                                                     GetQueueRunner(), task_);
    connect->SetConnectCallback(this);
    connect->SetAppInfo(app_);
    // On failure neither state_ nor the list has changed, so a later LaunchConnect can try again.
    if (!connect->LaunchConnect()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::StartConnect] launch connect failed");
        connect->SetConnectCallback(nullptr);
        return;
    }
    state_ = AgentConnecting;
    connects_.push_back(connect);
}

// Either replaces the connections or adds one beside them. Adding is accepted only when connected
// and moves state_ to AgentConnecting, while StreamFrom can still take streams from the older
// connections because it does not look at the state.
void NetAgentImpl::AddNewConnect(bool clear_old) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::AddNewConnect] state %s, clear old %d",
              NetAgentStateName(state_), clear_old ? 1 : 0);
    if (clear_old) {
        auto connects = std::move(connects_);
        connects_.clear();
        // Detached first, so that the old connections cannot report into the state of the new one.
        for (const auto& connect : connects)
            connect->SetConnectCallback(nullptr);
        connects.clear();
        // LaunchConnect accepts this state; from AgentConnected it would refuse.
        state_ = AgentDisconnected;
        LaunchConnect();
        return;
    }
    if (state_ == AgentConnected)
        StartConnect();
}

// Reports overload only if no connection is usable and at least one is full without an error. One
// usable connection gives false and error 0. If the first is full with code 0 and the second fails
// with code 7, the result is true with error 7; if the second is alone, it is false with error 7.
// False by itself thus does not prove a usable link, and an empty list leaves error untouched.
bool NetAgentImpl::IsCurrentConnectOverLoad(int32_t* error) {
    if (connects_.empty())
        return false;
    bool any_full = false;
    int32_t last = 0;
    for (const auto& connect : connects_) {
        int32_t code = 0;
        const bool full = connect->IsCurrentLinkOverLoad(&code);
        last = code;
        if (!full && code == 0) {
            if (error)
                *error = 0;
            return false;
        }
        if (full && code == 0)
            any_full = true;
    }
    if (error)
        *error = last;
    if (any_full)
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::IsCurrentConnectOverLoad] isOverLoaded");
    return any_full;
}

// Takes a stream from the first connection, in list order, that is not full, has no error and
// delivers one. Only success fills origin, and only failure writes error. A failure without its
// own code becomes kLinkErrorNoCurrentLink: if the first connection is full with code 0 and the
// second returns no stream with code 7, the caller sees 7; in the reverse order it sees
// kLinkErrorNoCurrentLink.
template <class Getter>
std::shared_ptr<KivoLinkStream> NetAgentImpl::StreamFrom(int32_t* error,
                                                         NetAgentStreamOrigin* origin,
                                                         const Getter& get) {
    int32_t last = kLinkErrorNoCurrentLink;
    for (const auto& connect : connects_) {
        int32_t code = 0;
        if (connect->IsCurrentLinkOverLoad(&code) || code != 0) {
            last = code != 0 ? code : kLinkErrorNoCurrentLink;
            continue;
        }
        code = 0;
        auto stream = get(connect.get(), &code);
        if (stream) {
            connect->GetConnectedAddress(origin);
            return stream;
        }
        last = code != 0 ? code : kLinkErrorNoCurrentLink;
    }
    if (error)
        *error = last;
    return nullptr;
}

std::shared_ptr<KivoLinkStream> NetAgentImpl::GetLinkStream(int32_t* error,
                                                            NetAgentStreamOrigin* origin) {
    return StreamFrom(error, origin, [](NetAgentConnect* connect, int32_t* code) {
        return connect->GetStream(code);
    });
}

std::shared_ptr<KivoLinkStream> NetAgentImpl::CreateLinkStream(int32_t* error,
                                                               NetAgentStreamOrigin* origin) {
    return StreamFrom(error, origin, [](NetAgentConnect* connect, int32_t* code) {
        return connect->CreateStream(code);
    });
}

// Any kind other than kLinkKindQuic gets the proxy text.
std::string NetAgentImpl::GetAccessText(uint32_t kind) const {
    return kind == kLinkKindQuic ? http_access_text_ : proxy_access_text_;
}

// Turns the raw pointer of a callback into a shared reference, or null if the connection has
// already left the list.
std::shared_ptr<NetAgentConnect> NetAgentImpl::Find(NetAgentConnect* connect) const {
    for (const auto& entry : connects_)
        if (entry.get() == connect)
            return entry;
    return nullptr;
}

void NetAgentImpl::RemoveConnect(NetAgentConnect* connect) {
    connects_.erase(std::remove_if(connects_.begin(), connects_.end(),
                                   [&](const std::shared_ptr<NetAgentConnect>& entry) {
                                       return entry.get() == connect;
                                   }),
                    connects_.end());
}

void NetAgentImpl::DisconnectAllConnect() {
    // Loops over a copy because Disconnect may lead back to OnConnectClose, which erases from
    // connects_ and would invalidate the iterators. Callbacks stay attached here, unlike in Reset,
    // so closes are still reported.
    auto connects = connects_;
    for (const auto& connect : connects)
        connect->Disconnect();
}

void NetAgentImpl::CheckShouldDisconnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::CheckShouldDisconnect] state %s",
              NetAgentStateName(state_));
    // Gives up a connection attempt that no manager is waiting for any more. An established
    // connection is left open even when idle.
    if (state_ != AgentConnecting || http_.HasPendingRequest() || proxy_.HasPendingRequest() ||
        business_.HasPendingRequest())
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::CheckShouldDisconnect] disconnect");
    DisconnectAllConnect();
}

void NetAgentImpl::OnConnectSuccess(NetAgentConnect* connect,
                                    const std::shared_ptr<NetAgentConnectData>& data) {
    // Holds the connection until return, in case a manager or delegate called below causes its
    // removal from the list.
    auto keep = Find(connect);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::OnConnectSuccess][TagTime] current state %s",
              NetAgentStateName(state_));
    if (state_ != AgentConnecting && state_ != AgentConnected)
        return;
    // Set before the managers are told, so that anything they ask of the agent in response finds
    // it connected.
    state_ = AgentConnected;
    http_.HandleConnectSuccess();
    proxy_.HandleConnectSuccess();
    business_.HandleConnectSuccess();
    if (data && connect_report_)
        connect_report_(data);
}

void NetAgentImpl::OnConnectAbort(NetAgentConnect* connect,
                                  const std::shared_ptr<NetAgentConnectData>& data,
                                  const std::shared_ptr<NetAgentDisconnectData>& disconnect) {
    // RemoveConnect may drop the last other reference while the connection is still inside this
    // call; keep delays its destruction until the return.
    auto keep = Find(connect);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::OnConnectAbort] current state %s",
              NetAgentStateName(state_));
    if (state_ != AgentConnecting && state_ != AgentConnected)
        return;
    // One event gives at most one report: connect data takes precedence, and the disconnect record
    // is used only when there is none.
    if (data) {
        if (connect_report_)
            connect_report_(data);
    } else if (disconnect && disconnect_report_) {
        disconnect_report_(disconnect);
    }
    RemoveConnect(connect);
    // With two connections, losing one leaves the state unchanged; AgentDisconnected, from which
    // LaunchConnect may start again, needs the list to be empty.
    if (connects_.empty())
        state_ = AgentDisconnected;
}

void NetAgentImpl::OnConnectClose(NetAgentConnect* connect,
                                  const std::shared_ptr<NetAgentDisconnectData>& disconnect) {
    auto keep = Find(connect);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::OnConnectClose] current state %s",
              NetAgentStateName(state_));
    // In other states, such as while dispatching, the event is ignored and the list is not
    // changed.
    if (state_ != AgentConnecting && state_ != AgentConnected)
        return;
    if (disconnect && disconnect_report_)
        disconnect_report_(disconnect);
    RemoveConnect(connect);
    if (connects_.empty())
        state_ = AgentDisconnected;
}

void NetAgentImpl::UpdateLongLinkReuseStreamMaxTimeout(NetAgentConnect*, uint32_t seconds) {
    // The value applies to the proxy manager as a whole, whichever connection delivered it.
    proxy_.UpdateLongLinkReuseStreamMaxTimeout(seconds);
}

// --- address updates and the network ------------------------------------------

void NetAgentImpl::OnEventNetAgentAddressUpdate(uint32_t kind,
                                                const std::shared_ptr<KivoNetAgentAddressInfo>& info,
                                                int32_t error,
                                                uint64_t begin_time_ms) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentImpl::OnEventNetAgentAddressUpdate] type = %d(1: AgentRedirect "
              "2:AgentRefreshConnected)",
              static_cast<int>(kind));
    if (kind == kAddressUpdateRedirect) {
        // The new addresses are stored before the old connections go, so the next connection picks
        // from them.
        UpdateNetAgentAddress(info, false);
        if (info && dispatch_update_)
            dispatch_update_(app_, info);
        DisconnectCurrentConnect();
        // Takes effect only if the state permits it, which after a disconnect means that
        // OnConnectClose or OnConnectAbort has removed the last connection and set
        // AgentDisconnected.
        LaunchConnect();
        return;
    }
    if (kind != kAddressUpdateRefresh)
        return;
    // A failed refresh keeps the present addresses, yet it is still reported below.
    if (error == 0) {
        UpdateNetAgentAddress(info, false);
        if (info && dispatch_update_)
            dispatch_update_(app_, info);
    }
    auto record = std::make_shared<DispatchInfo>();
    // The cast keeps the bits of a negative error: -1 is reported as 4294967295.
    record->code = static_cast<uint32_t>(error);
    record->begin_time_ms = begin_time_ms;
    record->end_time_ms = NetAgentNowMs();
    record->address_info = info;
    record->refresh_info = std::make_shared<AutoRefreshDispatchRequestInfo>();
    record->refresh_info->code = static_cast<uint32_t>(error);
    if (dispatch_report_)
        dispatch_report_(record);
}

void NetAgentImpl::DisconnectCurrentConnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::DisconnectCurrentConnect]");
    // The managers are told first, while the connections behind their streams still exist.
    http_.HandleDisconnectCurrentConnect();
    proxy_.HandleDisconnectCurrentConnect();
    business_.DisconnectCurrentConnect();
    DisconnectAllConnect();
}

void NetAgentImpl::NotifyNetworkChange(int net_type) {
    // The monitor's callback leads here, so the work is moved to the agent task before any state
    // is read.
    Post([this, net_type] { HandleNetworkChange(net_type); });
}

void NetAgentImpl::HandleNetworkChange(int net_type) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::HandleNetworkChange] %d, current state %s",
              net_type, NetAgentStateName(state_));
    // Before any dispatch or supplied address there is nothing to renew.
    if (state_ == AgentUnInit || state_ == AgentInit)
        return;
    http_.HandleNetworkChange();
    proxy_.HandleNetworkChange();
    business_.HandleNetworkChange();
    // Done while state_ still has its old value: a close reported during this call passes the
    // check in OnConnectClose and leaves the list, which it would not do once the state is
    // AgentDispatching.
    DisconnectAllConnect();
    // Also clears a dispatch begun on the old network; otherwise StartDispatch below would be
    // refused.
    ReleaseDispatchManager();
    // With no network the agent stops here and waits for the next change to start a dispatch.
    if (net_type == kKivoNetTypeNone)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentImpl::HandleNetworkChange] start new dispatch %s",
              NetAgentStateName(state_));
    state_ = AgentDispatching;
    StartDispatch(kDispatchReasonNetworkChange);
}

}  // namespace CONNECTION
}  // namespace KIVO
