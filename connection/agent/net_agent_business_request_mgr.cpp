#include "connection/agent/net_agent_business_request_mgr.h"

#include <vector>

#include "base/log/kivo_log.h"
#include "connection/accesshub/access_hub_config_messages.h"
#include "connection/accesshub/access_hub_dispatch_messages.h"
#include "connection/accesshub/access_hub_mappings.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "init-request";
constexpr uint16_t kTypeAppConfigRequest = 23;
constexpr uint16_t kTypeAppConfigResponse = 24;
constexpr uint16_t kTypeDispatchRequest = 26;
constexpr uint16_t kTypeDispatchResponse = 27;

bool IsConfigKind(NetAgentBusinessType type) {
    return type == kNetAgentBusinessInit || type == kNetAgentBusinessBypass;
}

}  // namespace

bool CNetAgentBusinessRequestMgr::GetInitConfigByAgent(NetAgentBusinessType type,
                                                       int32_t timeout_ms,
                                                       const std::string& text,
                                                       uint64_t value,
                                                       const Callback& callback) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::GetInitConfigByAgent] type = %d timeout = %d",
              static_cast<int>(type), timeout_ms);
    const uint32_t state = callback_ ? callback_->GetAgentState() : AgentUnInit;
    if (state < AgentDispatching) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::GetInitConfigByAgent] not init state = %d", state);
        return false;
    }
    // A kind that has no request body could only end silently at its
    // time-out: refuse it now.
    if (!IsConfigKind(type)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::GetInitConfigByAgent] unknown type = %d",
                  static_cast<int>(type));
        return false;
    }
    const uint64_t tx_id = KIVO::BASE::KivoGetTxID();
    auto request = std::make_shared<Request>();
    request->begin_time_ms = NetAgentNowMs();
    request->timeout_ms = timeout_ms;
    request->type = type;
    request->callback = callback;
    request->text = text;
    request->value = value;
    requests_[tx_id] = request;
    HandleConfigRequest(tx_id, request);
    return true;
}

void CNetAgentBusinessRequestMgr::HandleConfigRequest(uint64_t tx_id,
                                                      const std::shared_ptr<Request>& request) {
    switch (callback_->GetAgentState()) {
        case AgentDispatchSucceed:
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetAgentBusinessRequestMgr::HandleConfigRequest] start connect");
            callback_->LaunchConnect();
            break;
        case AgentConnecting:
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CNetAgentBusinessRequestMgr::HandleConfigRequest] wait connected");
            break;
        case AgentConnected: {
            int32_t error = 0;
            if (callback_->IsCurrentConnectOverLoad(&error) || error != 0) {
                syslog_ex(1, kivolog_notice, kTag, __LINE__,
                          "[CNetAgentBusinessRequestMgr::HandleConfigRequest] start another connect, "
                          "error %d",
                          error);
                callback_->AddNewConnect(error != 0);
                break;
            }
            StartSendConfigRequest(tx_id, request);
            break;
        }
        case AgentDisconnected:
            callback_->LaunchConnect();
            break;
        default:
            break;
    }
}

void CNetAgentBusinessRequestMgr::StartSendConfigRequest(uint64_t tx_id,
                                                         const std::shared_ptr<Request>& request) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::StartSendConfigRequest][TagTime] uTxID = %llu, type = %d",
              static_cast<unsigned long long>(tx_id), static_cast<int>(request->type));
    AccessHubAppConfigRequestInput input;
    input.tx_id = tx_id;
    input.business_kind = static_cast<int32_t>(request->type);
    input.request_value = request->value;
    input.request_text = request->text;
    std::string body;
    if (!BuildGetAppConfigRequestBody(callback_->GetAppInfo(), input, &body)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::StartSendConfigRequest] encode error");
        return;
    }
    int32_t error = 0;
    NetAgentStreamOrigin origin;
    auto stream = callback_->GetLinkStream(&error, &origin);
    if (!stream) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::StartSendConfigRequest] get link error");
        return;
    }
    stream->SetStreamCallback(this);
    if (!stream->SendData(kTypeAppConfigRequest, body)) {
        stream->Close();
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::StartSendConfigRequest] send data failed");
        return;
    }
    request->send_state = 1;
    streams_[stream] = tx_id;
}

void CNetAgentBusinessRequestMgr::HandleDispatchSuccess() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[CNetAgentBusinessRequestMgr::HandleDispatchSuccess]");
    for (const auto& entry : requests_) {
        if (entry.second->send_state == 0) {
            callback_->LaunchConnect();
            return;
        }
    }
}

void CNetAgentBusinessRequestMgr::HandleConnectSuccess() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::HandleConnectSuccess] will refresh the quic address "
              "bRefresh = %d",
              refreshed_ ? 1 : 0);
    if (!refreshed_)
        AutoRefreshQuicAddress();
    std::vector<std::pair<uint64_t, std::shared_ptr<Request>>> unsent;
    for (const auto& entry : requests_)
        if (entry.second->send_state == 0)
            unsent.push_back(entry);
    for (const auto& entry : unsent)
        if (requests_.count(entry.first))
            HandleConfigRequest(entry.first, entry.second);
}

void CNetAgentBusinessRequestMgr::AutoRefreshQuicAddress() {
    const uint32_t state = callback_->GetAgentState();
    if (state < AgentDispatching) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::RefreshQuicAddress] not init state = %d", state);
        return;
    }
    auto refresh = std::make_shared<Refresh>();
    refresh->tx_id = KIVO::BASE::KivoGetTxID();
    refresh->begin_time_ms = NetAgentNowMs();
    if (!StartRefreshQuicAddress(refresh))
        return;
    refresh_ = refresh;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::AutoRefreshQuicAddress] uTXID = %llu",
              static_cast<unsigned long long>(refresh->tx_id));
}

bool CNetAgentBusinessRequestMgr::StartRefreshQuicAddress(const std::shared_ptr<Refresh>& refresh) {
    std::string body;
    if (!BuildAccesshubDispatchRequestBody(refresh->tx_id, callback_->GetAppInfo(), &body)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::StartRefreshQuicAddress] encode error");
        return false;
    }
    int32_t error = 0;
    NetAgentStreamOrigin origin;
    auto stream = callback_->GetLinkStream(&error, &origin);
    if (!stream)
        return false;
    stream->SetStreamCallback(this);
    if (!stream->SendData(kTypeDispatchRequest, body)) {
        stream->Close();
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::StartRefreshQuicAddress] send data failed");
        return false;
    }
    refresh->send_state = 1;
    streams_[stream] = refresh->tx_id;
    return true;
}

void CNetAgentBusinessRequestMgr::OnRecvStreamData(const std::shared_ptr<KivoLinkStream>& stream,
                                                   uint16_t type,
                                                   const std::string& body) {
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return;
    streams_.erase(it);
    // An empty reply answers nothing; its stream is closed rather than left
    // on the link untracked.
    if (body.empty()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::OnRecvStreamData] empty body, type %u", type);
        stream->Close();
        return;
    }
    if (type == kTypeDispatchResponse)
        OnRecvRefreshQuicAddress(body);
    else if (type == kTypeAppConfigResponse)
        OnRecvGetInitConfigByAgent(body);
    stream->MarkUnused();
}

void CNetAgentBusinessRequestMgr::OnRecvGetInitConfigByAgent(const std::string& body) {
    AccessHubAppConfigReply reply;
    if (!ReadGetAppConfigResponse(body, &reply)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::OnRecvGetInitConfigByAgent] decode error");
        return;
    }
    auto it = requests_.find(reply.tx_id);
    if (it == requests_.end()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CNetAgentBusinessRequestMgr::OnRecvGetInitConfigByAgent] not find the txid = %llu",
                  static_cast<unsigned long long>(reply.tx_id));
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::OnRecvGetInitConfigByAgent][TagTime] uCode = %u uTxID = "
              "%llu errorMessage = %s",
              static_cast<unsigned>(reply.code), static_cast<unsigned long long>(reply.tx_id),
              reply.message.c_str());
    auto request = it->second;
    requests_.erase(it);
    Finish(request, AccessHubAppConfigError(reply.code), reply.config_text);
}

void CNetAgentBusinessRequestMgr::OnRecvRefreshQuicAddress(const std::string& body) {
    AccessHubDispatchReply reply;
    if (!ReadAccesshubDispatchResponse(body, &reply))
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::OnRecvRefreshQuicAddress] code = %u,errorMessage = %s, "
              "uTxID = %llu",
              static_cast<unsigned>(reply.code), reply.message.c_str(),
              static_cast<unsigned long long>(reply.tx_id));
    if (!refresh_ || refresh_->tx_id != reply.tx_id)
        return;
    const uint64_t begin = refresh_->begin_time_ms;
    refresh_.reset();
    if (reply.code == 0)
        refreshed_ = true;
    callback_->OnEventNetAgentAddressUpdate(kAddressUpdateRefresh,
                                            std::make_shared<KivoNetAgentAddressInfo>(reply.update),
                                            reply.code, begin);
}

void CNetAgentBusinessRequestMgr::OnStreamClose(const std::shared_ptr<KivoLinkStream>& stream,
                                                int reason,
                                                int32_t error) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::OnStreamClose] linkStreamID = %u reason = %d errorCode "
              "= %u",
              stream->GetStreamID(), reason, static_cast<unsigned>(error));
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return;
    const uint64_t tx_id = it->second;
    streams_.erase(it);
    if (refresh_ && refresh_->tx_id == tx_id) {
        refresh_.reset();
        return;
    }
    auto request = requests_.find(tx_id);
    if (request == requests_.end())
        return;
    auto entry = request->second;
    requests_.erase(request);
    Finish(entry,
           reason == kStreamCloseQuicClosed
               ? static_cast<uint32_t>(QuicCloseCode(error))
               : static_cast<uint32_t>(kAgentErrorStreamClosed),
           std::string());
}

void CNetAgentBusinessRequestMgr::RecycleLinkStream(uint64_t tx_id) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentBusinessRequestMgr::RecycleLinkStream] release stream");
    for (auto it = streams_.begin(); it != streams_.end(); ++it) {
        if (it->second == tx_id) {
            auto stream = it->first;
            streams_.erase(it);
            stream->Close();
            return;
        }
    }
}

void CNetAgentBusinessRequestMgr::CheckRequestTimeout() {
    const uint64_t now = NetAgentNowMs();
    std::vector<std::pair<uint64_t, std::shared_ptr<Request>>> expired;
    for (const auto& entry : requests_) {
        const int64_t limit = entry.second->timeout_ms > 0 ? entry.second->timeout_ms : 0;
        if (entry.second->begin_time_ms + static_cast<uint64_t>(limit) < now)
            expired.push_back(entry);
    }
    for (const auto& entry : expired) {
        if (entry.second->send_state == 1)
            RecycleLinkStream(entry.first);
        requests_.erase(entry.first);
        Finish(entry.second, static_cast<uint32_t>(kAgentErrorTimeout), std::string());
    }
    if (refresh_ && refresh_->begin_time_ms + kRefreshTimeoutMs < now) {
        RecycleLinkStream(refresh_->tx_id);
        refresh_.reset();
    }
}

void CNetAgentBusinessRequestMgr::FinishAll(uint32_t result, bool keep_unsent) {
    std::vector<std::shared_ptr<Request>> finished;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (keep_unsent && it->second->send_state == 0) {
            ++it;
            continue;
        }
        finished.push_back(it->second);
        it = requests_.erase(it);
    }
    for (const auto& request : finished)
        Finish(request, result, std::string());
}

void CNetAgentBusinessRequestMgr::HandleNetworkChange() {
    FinishAll(static_cast<uint32_t>(kAgentErrorNetworkChanged), true);
    streams_.clear();
    refresh_.reset();
}

void CNetAgentBusinessRequestMgr::DisconnectCurrentConnect() {
    // Sent requests end; unsent ones wait for the next link.
    std::vector<std::shared_ptr<Request>> finished;
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->second->send_state == 0) {
            ++it;
            continue;
        }
        RecycleLinkStream(it->first);
        finished.push_back(it->second);
        it = requests_.erase(it);
    }
    for (const auto& request : finished)
        Finish(request, static_cast<uint32_t>(kAgentErrorRedirected), std::string());
    if (refresh_) {
        RecycleLinkStream(refresh_->tx_id);
        refresh_.reset();
    }
}

void CNetAgentBusinessRequestMgr::ClearRequests() {
    FinishAll(static_cast<uint32_t>(kAgentErrorStopped), false);
    streams_.clear();
    refresh_.reset();
}

void CNetAgentBusinessRequestMgr::Finish(const std::shared_ptr<Request>& request,
                                         uint32_t result,
                                         const std::string& text) {
    Callback callback = std::move(request->callback);
    request->callback = nullptr;
    if (callback && IsConfigKind(request->type))
        callback(result, request->type, text);
}

}  // namespace CONNECTION
}  // namespace KIVO
