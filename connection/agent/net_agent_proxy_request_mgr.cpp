#include "connection/agent/net_agent_proxy_request_mgr.h"

#include "base/log/kivo_log.h"
#include "connection/accesshub/access_hub_config_messages.h"
#include "connection/accesshub/access_hub_proxy_messages.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_request_step.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/runner/kivo_conn_queue_runner.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "NetAgentProxyRequest";
constexpr uint16_t kTypeUpward = 17;
constexpr uint16_t kTypeAck = 18;
constexpr uint16_t kTypeEstablished = 19;
constexpr uint16_t kTypeBroken = 20;
constexpr uint16_t kTypeDownward = 21;
constexpr uint16_t kTypeRedirect = 22;
constexpr uint16_t kTypePushAppConfig = 25;

}  // namespace

NetAgentCollectedDetailData* CNetAgentProxyRequestMgr::ConnectRequest::current() const {
    return collected->details.empty() ? nullptr : collected->details.back().get();
}

CNetAgentProxyRequestMgr::CNetAgentProxyRequestMgr()
    : push_service_name_(GetNetAgentSettings().push_service_name),
      alive_(std::make_shared<char>(0)) {}

CNetAgentProxyRequestMgr::~CNetAgentProxyRequestMgr() = default;

void CNetAgentProxyRequestMgr::ConnectProxy(uint32_t seq,
                                            uint64_t start_ms,
                                            const NetAgentProxyConnectRequest& request,
                                            uint32_t timeout_ms) {
    if (seq == 0)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::ConnectProxy] seq %d, service %s, targetIP %s, port %d",
              seq, request.service.c_str(), request.target_ip.c_str(), request.port);
    auto entry = std::make_shared<ConnectRequest>();
    entry->seq = seq;
    entry->request = request;
    entry->timeout_ms = timeout_ms;
    entry->start_ms = start_ms;
    entry->collected = std::make_shared<NetAgentCollectedData>();
    pending_[seq] = entry;
    if (StartProxyConnectInner(entry))
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::ConnectProxy] seq %d startProxyConnectInner failed", seq);
    pending_.erase(seq);
    if (auto owner = request.owner.lock())
        owner->OnProxyConnect(seq, 0, kAgentErrorNotStarted);
}

bool CNetAgentProxyRequestMgr::StartProxyConnectInner(const Connect& request) {
    auto detail = std::make_shared<NetAgentCollectedDetailData>();
    detail->begin_time_ms = NetAgentNowMs();
    request->collected->details.push_back(detail);
    const uint32_t state = callback_ ? callback_->GetAgentState() : AgentUnInit;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::StartProxyConnectInner] state %d, seq %d, service %s, "
              "taregetIP %s",
              state, request->seq, request->request.service.c_str(),
              request->request.target_ip.c_str());
    if (state < AgentDispatching)
        return false;
    HandleProxyRequest(request);
    return true;
}

void CNetAgentProxyRequestMgr::HandleProxyRequest(const Connect& request) {
    NetAgentAdvanceRequest(callback_, request->current(), kTag,
                           "[CNetAgentProxyRequestMgr::HandleProxyRequest]",
                           [this, &request] { DoStartProxyConnect(request); });
}

void CNetAgentProxyRequestMgr::DoStartProxyConnect(const Connect& request) {
    StreamPtr stream;
    for (auto it = reuse_.begin(); it != reuse_.end(); ++it) {
        if (it->second.state == 2) {
            stream = it->first;
            reuse_.erase(it);
            syslog_ex(
                1, kivolog_notice, kTag, __LINE__,
                "[CNetAgentProxyRequestMgr::DoStartProxyConnect] get reuse  longlinkStreamID = %u",
                stream->GetStreamID());
            break;
        }
    }
    if (!stream) {
        int32_t error = 0;
        NetAgentStreamOrigin origin;
        stream = callback_->CreateLinkStream(&error, &origin);
        if (!stream) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetAgentProxyRequestMgr::DoStartProxyConnect] cannot create stream");
            LaunchConnectRequestNextLoop(request, kRetryDelayMs);
            return;
        }
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentProxyRequestMgr::DoStartProxyConnect] create longlinkStreamID = %u",
                  stream->GetStreamID());
    }
    auto others = std::move(reuse_);
    reuse_.clear();
    for (const auto& entry : others)
        entry.first->Close();
    stream->SetStreamCallback(this);
    request->state = 2;
    auto data = std::make_shared<DataRequest>();
    data->seq = request->seq;
    data->owner = request->request.owner;
    streams_[stream] = data;
    pending_.erase(request->seq);
    if (auto owner = request->request.owner.lock())
        owner->OnProxyConnect(request->seq, 1, 0);
}

void CNetAgentProxyRequestMgr::LaunchConnectRequestNextLoop(const Connect& request,
                                                            int64_t delay_ms) {
    request->state = 0;
    std::weak_ptr<char> alive = alive_;
    auto job = [this, alive, request] {
        if (alive.expired())
            return;
        if (pending_.count(request->seq))
            StartProxyConnectInner(request);
    };
    if (delay_ms > 0)
        KIVO::BASE::CKivoQueueRunner::AsyncRun(callback_->GetQueueRunner(), job,
                                               callback_->GetAgentTask(), delay_ms);
    else
        KIVO::BASE::CKivoQueueRunner::AsyncRun(callback_->GetQueueRunner(), job,
                                               callback_->GetAgentTask(), 2);
}

bool CNetAgentProxyRequestMgr::CheckConnectRequestTimeout(const Connect& request) {
    const uint64_t now = NetAgentNowMs();
    if (now - request->start_ms < request->timeout_ms)
        return false;
    syslog_ex(
        1, kivolog_notice, kTag, __LINE__,
        "[CNetAgentProxyRequestMgr::CheckConnectRequestTimeout] seq %d, service %s, targetIP %s",
        request->seq, request->request.service.c_str(), request->request.target_ip.c_str());
    if (NetAgentCollectedDetailData* detail = request->current()) {
        detail->end_time_ms = now;
        detail->code = kAgentErrorProxyConnectTimeout;
    }
    request->state = 2;
    if (auto owner = request->request.owner.lock())
        owner->OnProxyConnect(request->seq, 0, kAgentErrorProxyConnectTimeout);
    if (report_)
        report_(request->collected);
    return true;
}

void CNetAgentProxyRequestMgr::CheckRequestTimeout() {
    std::vector<Connect> expired;
    for (const auto& entry : pending_)
        if (CheckConnectRequestTimeout(entry.second))
            expired.push_back(entry.second);
    for (const auto& request : expired)
        pending_.erase(request->seq);
    CheckReuseLongLinkStreamTimeout();
    if (pending_.empty() && callback_ && callback_->GetAgentState() == AgentConnecting) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentProxyRequestMgr::CheckRequestTimeout] stop connecting");
        callback_->CheckShouldDisconnect();
    }
}

void CNetAgentProxyRequestMgr::CheckReuseLongLinkStreamTimeout() {
    const uint64_t now = NetAgentNowMs();
    std::vector<StreamPtr> closed;
    for (auto it = reuse_.begin(); it != reuse_.end();) {
        if (now - it->second.added_ms > static_cast<uint64_t>(reuse_timeout_ms_)) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetAgentProxyRequestMgr::CheckReuseLongLinkStreamTimeout] close "
                      "longlinkStreamID = %u",
                      it->first->GetStreamID());
            closed.push_back(it->first);
            it = reuse_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& stream : closed) {
        stream->Close();
        Report(kProxyEventStreamClosed, stream, kAgentErrorTimeout);
    }
}

void CNetAgentProxyRequestMgr::DisconnectProxy(uint32_t seq) {
    if (pending_.erase(seq)) {
        if (pending_.empty() && callback_ && callback_->GetAgentState() == AgentConnecting) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetAgentProxyRequestMgr::DisconnectProxy] stop connecting");
            callback_->CheckShouldDisconnect();
        }
        return;
    }
    for (auto it = streams_.begin(); it != streams_.end(); ++it) {
        if (it->second->seq == seq) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetAgentProxyRequestMgr::DisconnectProxy] close stream %d",
                      static_cast<int>(it->first->GetStreamID()));
            auto stream = it->first;
            streams_.erase(it);
            ForgetUnacked(seq);
            stream->Close();
            return;
        }
    }
}

void CNetAgentProxyRequestMgr::SendProxyData(uint32_t seq,
                                             const std::string& data,
                                             uint64_t tx_id,
                                             const NetAgentProxyDataExtra& extra) {
    StreamPtr stream;
    for (const auto& entry : streams_) {
        if (entry.second->seq == seq) {
            stream = entry.first;
            break;
        }
    }
    if (!stream) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentProxyRequestMgr::SendProxyData] cannot find stream seq = %u", seq);
        return;
    }
    AccessHubUpwardInput input;
    input.tx_id = tx_id;
    input.service_name = extra.service_name;
    input.need_ack = extra.need_ack;
    input.data = data;
    std::string body;
    if (!BuildPCUpwardMessageBody(callback_->GetAppInfo(), input, &body, push_service_name_)) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentProxyRequestMgr::SendProxyData] seralize data failed");
        return;
    }
    const bool sent = stream->SendData(kTypeUpward, body);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::SendProxyData][TagTime] longlinkStreamID = %u, size = %d",
              stream->GetStreamID(), static_cast<int>(body.size()));
    if (sent && extra.need_ack)
        unacked_.emplace(tx_id, seq);
}

void CNetAgentProxyRequestMgr::UpdateLongLinkReuseStreamMaxTimeout(uint32_t seconds) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::UpdateLongLinkReuseStreamMaxTimeout] maxTimeout = %d(s)",
              static_cast<int>(seconds));
    reuse_timeout_ms_ = static_cast<int32_t>(seconds * 1000u);
}

void CNetAgentProxyRequestMgr::Report(ProxyServicesConnectEvent event,
                                      const StreamPtr& stream,
                                      int32_t error,
                                      uint32_t elapse,
                                      uint32_t source) {
    if (!event_)
        return;
    ProxyServicesConnectInfo info;
    info.error_code = error;
    info.reuse_timeout_ms = reuse_timeout_ms_;
    info.elapse_ms = elapse;
    info.source = source;
    info.time_ms = NetAgentNowMs();
    event_(event, stream->GetStreamID(), info);
}

void CNetAgentProxyRequestMgr::ReportEstablished(const StreamPtr& stream, const std::string& body) {
    AccessHubProxyEstablished established;
    if (!ReadPCEstablished(body, &established))
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::OnRecvProxyServicesConnected][TagTime] elapse = %u(ms), "
              "from = %u(0:link pool 1: link pool wait 2: new link)",
              established.elapse_ms, established.source);
    Report(kProxyEventEstablished, stream, 0, established.elapse_ms, established.source);
}

void CNetAgentProxyRequestMgr::AddStreamToReuseLongLinkList(const StreamPtr& stream) {
    if (reuse_.count(stream))
        syslog_ex(
            1, kivolog_error, kTag, __LINE__,
            "[CNetAgentProxyRequestMgr::AddStreamToReuseLongLinkList] stream exit in reuse list");
    reuse_[stream] = ReuseEntry{1, NetAgentNowMs()};
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::AddStreamToReuseLongLinkList] longlinkStreamID = %u",
              stream->GetStreamID());
}

void CNetAgentProxyRequestMgr::OnRecvReuseLongLinkStreamData(const StreamPtr& stream,
                                                             uint16_t type,
                                                             const std::string& body) {
    syslog_ex(
        1, kivolog_notice, kTag, __LINE__,
        "[CNetAgentProxyRequestMgr::OnRecvReuseLongLinkStreamData] longlinkStreamID = %u type "
        "= %u size = %d",
        stream->GetStreamID(), type, static_cast<int>(body.size()));
    if (type == kTypeBroken) {
        SetLongLinkStreamStateCanUse(stream, 1);
        Report(kProxyEventBroken, stream, 0);
    } else if (type == kTypeEstablished) {
        SetLongLinkStreamStateCanUse(stream, 2);
        ReportEstablished(stream, body);
    }
}

void CNetAgentProxyRequestMgr::SetLongLinkStreamStateCanUse(const StreamPtr& stream,
                                                            int32_t state) {
    auto it = reuse_.find(stream);
    if (it != reuse_.end())
        it->second.state = state;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::SetLongLinkStreamStateCanUse] longlinkStreamID = %u "
              "state = %d",
              stream->GetStreamID(), state);
}

void CNetAgentProxyRequestMgr::RemoveStreamReuseLongLinkList(const StreamPtr& stream) {
    reuse_.erase(stream);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::RemoveStreamReuseLongLinkList] longlinkStreamID = %u",
              stream->GetStreamID());
}

void CNetAgentProxyRequestMgr::OnRecvStreamData(const StreamPtr& stream,
                                                uint16_t type,
                                                const std::string& body) {
    if (reuse_.count(stream)) {
        OnRecvReuseLongLinkStreamData(stream, type, body);
        return;
    }
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return;
    const std::shared_ptr<DataRequest> data = it->second;
    const uint32_t seq = data->seq;
    auto owner = data->owner.lock();
    switch (type) {
        case kTypeAck: {
            uint64_t tx_id = 0;
            if (!ReadPCUpwardMessageAck(body, &tx_id))
                return;
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetAgentProxyRequestMgr::OnRecvProxyAck][TagTime] uTxID = %llu",
                      static_cast<unsigned long long>(tx_id));
            auto acked = unacked_.find(tx_id);
            if (acked == unacked_.end())
                return;
            unacked_.erase(acked);
            if (owner)
                owner->OnProxyDataAck(seq, tx_id);
            Report(kProxyEventAcked, stream, 0);
            return;
        }
        case kTypeEstablished:
            ReportEstablished(stream, body);
            return;
        case kTypeBroken:
            if (ReadPCBroken(body)) {
                Report(kProxyEventBroken, stream, 0);
                if (owner)
                    owner->OnProxyClose(seq, kAgentErrorProxyBroken);
            }
            streams_.erase(stream);
            ForgetUnacked(seq);
            AddStreamToReuseLongLinkList(stream);
            return;
        case kTypeDownward: {
            std::string bytes;
            if (ReadPCDownwardMessage(body, &bytes) && owner)
                owner->OnProxyRecvData(seq, bytes);
            return;
        }
        case kTypeRedirect: {
            auto info = std::make_shared<KivoNetAgentAddressInfo>();
            if (ReadRedirect(body, info.get()))
                callback_->OnEventNetAgentAddressUpdate(kAddressUpdateRedirect, info, 0, 0);
            return;
        }
        case kTypePushAppConfig: {
            std::string text;
            if (ReadPushAppConfig(body, &text) && owner)
                owner->OnProxyAppConfig(seq, text);
            return;
        }
        default:
            return;
    }
}

void CNetAgentProxyRequestMgr::OnStreamClose(const StreamPtr& stream, int reason, int32_t error) {
    if (reuse_.count(stream)) {
        syslog_ex(
            1, kivolog_notice, kTag, __LINE__,
            "[CNetAgentProxyRequestMgr::OnStreamClose]reuse longlinkStreamID = %u  reason = %d "
            "errorCode = %d",
            stream->GetStreamID(), reason, error);
        RemoveStreamReuseLongLinkList(stream);
        Report(kProxyEventStreamClosed, stream, error);
        return;
    }
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return;
    const std::shared_ptr<DataRequest> data = it->second;
    streams_.erase(it);
    ForgetUnacked(data->seq);
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::OnStreamClose] seq %d stream close", data->seq);
    Report(kProxyEventStreamClosed, stream, error);
    int32_t code = 0;
    if (reason == kStreamCloseLinkClosed)
        code = kAgentErrorProxyStreamClosed;
    else if (reason == kStreamCloseQuicClosed)
        code = QuicCloseCode(error);
    if (auto owner = data->owner.lock())
        owner->OnProxyClose(data->seq, code);
}

void CNetAgentProxyRequestMgr::ForgetUnacked(uint32_t seq) {
    // An acknowledgement can no longer come for a stream that ended.
    for (auto it = unacked_.begin(); it != unacked_.end();)
        it = it->second == seq ? unacked_.erase(it) : std::next(it);
}

void CNetAgentProxyRequestMgr::HandleDispatchSuccess() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::HandleDispatchSuccess");
    bool waiting = false;
    const uint64_t now = NetAgentNowMs();
    for (const auto& entry : pending_) {
        if (entry.second->state != 0)
            continue;
        if (NetAgentCollectedDetailData* detail = entry.second->current())
            detail->dispatch_time_ms = detail->connect_begin_time_ms = now;
        waiting = true;
    }
    if (waiting)
        callback_->LaunchConnect();
}

void CNetAgentProxyRequestMgr::HandleConnectSuccess() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentProxyRequestMgr::HandleConnectSuccess]");
    std::vector<Connect> waiting;
    for (const auto& entry : pending_)
        if (entry.second->state == 0)
            waiting.push_back(entry.second);
    for (const auto& request : waiting) {
        if (!pending_.count(request->seq))
            continue;
        if (NetAgentCollectedDetailData* detail = request->current())
            detail->connect_time_ms = NetAgentNowMs();
        HandleProxyRequest(request);
    }
}

void CNetAgentProxyRequestMgr::ClearReuseLinkStreamInfo(int32_t code) {
    auto listed = std::move(reuse_);
    reuse_.clear();
    for (const auto& entry : listed) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentProxyRequestMgr::ClearReuseLinkStreamInfo] longlinkStreamID = %u",
                  entry.first->GetStreamID());
        entry.first->Close();
    }
    for (const auto& entry : listed)
        Report(kProxyEventStreamClosed, entry.first, code);
}

void CNetAgentProxyRequestMgr::EndAllRequests(int32_t code) {
    auto pending = std::move(pending_);
    pending_.clear();
    const uint64_t now = NetAgentNowMs();
    for (const auto& entry : pending) {
        const Connect& request = entry.second;
        if (NetAgentCollectedDetailData* detail = request->current()) {
            detail->end_time_ms = now;
            detail->code = kAgentErrorProxyConnectTimeout;
        }
        if (auto owner = request->request.owner.lock())
            owner->OnProxyConnect(request->seq, 0, code);
        if (report_)
            report_(request->collected);
    }
    auto streams = std::move(streams_);
    streams_.clear();
    for (const auto& entry : streams) {
        Report(kProxyEventStreamClosed, entry.first, code);
        ForgetUnacked(entry.second->seq);
        if (auto owner = entry.second->owner.lock())
            owner->OnProxyClose(entry.second->seq, code);
        entry.first->Close();
    }
    ClearReuseLinkStreamInfo(code);
}

}  // namespace CONNECTION
}  // namespace KIVO
