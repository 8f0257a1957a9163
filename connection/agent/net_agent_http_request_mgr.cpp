#include "connection/agent/net_agent_http_request_mgr.h"

#include <vector>

#include "base/log/kivo_log.h"
#include "connection/accesshub/access_hub_http_messages.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_request_step.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/runner/kivo_conn_queue_runner.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "NetAgentHttpRequest";
constexpr uint16_t kTypeHttpRequest = 4;
constexpr uint16_t kTypeHttpResponse = 5;
constexpr uint16_t kTypeHttpDropped = 6;

bool IsFinalStatus(int32_t status) {
    return (status >= 200 && status <= 299) || status == 429;
}

}  // namespace

NetAgentCollectedDetailData* CNetAgentHttpRequestMgr::HttpRequest::current() const {
    auto& details = context->agent_data->details;
    return details.empty() ? nullptr : details.back().get();
}

CNetAgentHttpRequestMgr::CNetAgentHttpRequestMgr() : alive_(std::make_shared<char>(0)) {}

CNetAgentHttpRequestMgr::~CNetAgentHttpRequestMgr() = default;

void CNetAgentHttpRequestMgr::StartRequest(uint32_t seq,
                                           uint64_t start_ms,
                                           const NetAgentHttpRequest& request,
                                           const Completion& completion,
                                           const HttpRequestConfig& config) {
    if (seq == 0)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::StartRequest] seq %d, service %s, api %s", seq,
              request.service.c_str(), request.path.c_str());
    auto entry = std::make_shared<HttpRequest>();
    entry->seq = seq;
    entry->request = request;
    entry->config = config;
    // No try could report its code before the first one: 0 counts as 1.
    if (entry->config.max_tries == 0)
        entry->config.max_tries = 1;
    entry->completion = completion;
    entry->context = std::make_shared<HttpContext>();
    entry->context->seq = seq;
    entry->context->start_time = static_cast<int64_t>(start_ms);
    entry->context->agent_data = std::make_shared<NetAgentCollectedData>();
    if (StartHttpRequestInner(entry)) {
        pending_[seq] = entry;
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::StartHttpRequestInner] seq %d, start http request failed",
              seq);
    entry->context->end_time = static_cast<int64_t>(NetAgentNowMs());
    entry->context->error = static_cast<uint32_t>(kAgentErrorNotStarted);
    Complete(entry);
}

bool CNetAgentHttpRequestMgr::StartHttpRequestInner(const Request& request) {
    const uint32_t state = callback_ ? callback_->GetAgentState() : AgentUnInit;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::StartHttpRequestInner] state %d, seq %d, service %s, api "
              "%s, try times %d",
              state, request->seq, request->request.service.c_str(), request->request.path.c_str(),
              request->tries);
    if (CheckBeyondMaxRetryTimes(request))
        return false;
    if (state < AgentDispatching)
        return false;
    auto detail = std::make_shared<NetAgentCollectedDetailData>();
    detail->begin_time_ms = NetAgentNowMs();
    request->context->agent_data->details.push_back(detail);
    ++request->tries;
    HandleHttpRequest(request);
    return true;
}

bool CNetAgentHttpRequestMgr::CheckBeyondMaxRetryTimes(const Request& request) {
    if (request->tries < request->config.max_tries)
        return false;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::CheckBeyondMaxRetryTimes] seq %d, service %s, api %s",
              request->seq, request->request.service.c_str(), request->request.path.c_str());
    request->context->end_time = static_cast<int64_t>(NetAgentNowMs());
    if (const NetAgentCollectedDetailData* current = request->current())
        request->context->error = static_cast<uint32_t>(current->code);
    request->state = kFinished;
    pending_.erase(request->seq);
    Complete(request);
    if (pending_.empty() && callback_ && callback_->GetAgentState() == AgentConnecting) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentHttpRequestMgr::CheckBeyondMaxRetryTimes] stop connecting");
        callback_->CheckShouldDisconnect();
    }
    return true;
}

void CNetAgentHttpRequestMgr::HandleHttpRequest(const Request& request) {
    NetAgentAdvanceRequest(callback_, request->current(), kTag,
                           "[CNetAgentHttpRequestMgr::HandleHttpRequest]",
                           [this, &request] { StartSendHttpDataInner(request); });
}

void CNetAgentHttpRequestMgr::StartSendHttpDataInner(const Request& request) {
    NetAgentCollectedDetailData* detail = request->current();
    detail->request_id = KIVO::BASE::KivoGetRequestID();
    AccessHubHttpRequestInput input;
    input.request = request->request;
    input.method = request->request.method;
    input.request_id = detail->request_id;
    input.access_text = callback_->GetAccessText(kLinkKindQuic);
    std::string body;
    if (!BuildHttpRequestBody(callback_->GetAppInfo(), input, &body)) {
        detail->end_time_ms = NetAgentNowMs();
        detail->code = kAgentErrorPack;
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentHttpRequestMgr::StartSendHttpDataInner] pack data failed");
        LaunchRequestNextLoop(request, kLocalRetryDelayMs);
        return;
    }
    int32_t error = 0;
    NetAgentStreamOrigin origin;
    std::shared_ptr<KivoLinkStream> stream = callback_->GetLinkStream(&error, &origin);
    detail->address = origin.address;
    detail->port = origin.port;
    detail->connection_id = origin.connection_id;
    if (!stream) {
        detail->end_time_ms = NetAgentNowMs();
        detail->code = error != 0 ? error : kLinkErrorNoCurrentLink;
        syslog_ex(
            1, kivolog_notice, kTag, __LINE__,
            "[CNetAgentHttpRequestMgr::StartSendHttpDataInner] cannot create stream, error %d",
            detail->code);
        LaunchRequestNextLoop(request, kLocalRetryDelayMs);
        return;
    }
    stream->SetStreamCallback(this);
    detail->send_time_ms = NetAgentNowMs();
    if (!stream->SendData(kTypeHttpRequest, body)) {
        stream->Close();
        detail->end_time_ms = NetAgentNowMs();
        detail->code = kAgentErrorSend;
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentHttpRequestMgr::StartSendHttpDataInner] send data failed");
        LaunchRequestNextLoop(request, kLocalRetryDelayMs);
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::StartSendHttpDataInner] send seq %d, requestId %s, "
              "service %s, api %s try times %d, success",
              request->seq, detail->request_id.c_str(), request->request.service.c_str(),
              request->request.path.c_str(), request->tries);
    request->state = kSent;
    streams_[stream] = request->seq;
}

void CNetAgentHttpRequestMgr::OnRecvStreamData(const std::shared_ptr<KivoLinkStream>& stream,
                                               uint16_t type,
                                               const std::string& body) {
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return;
    const uint32_t seq = it->second;
    // The first message on a request stream ends its tie to the request.
    streams_.erase(it);
    if (type == kTypeHttpResponse) {
        HandleHttpResponseData(seq, body);
    } else if (type == kTypeHttpDropped) {
        HandleHttpDropData(seq, body);
    } else {
        // The stream is no longer tied to the request: left open it would
        // stay on the link for good. The request waits for its time-out.
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentHttpRequestMgr::OnRecvStreamData] seq %d, unexpected type %u", seq,
                  type);
        stream->Close();
        return;
    }
    stream->MarkUnused();
}

void CNetAgentHttpRequestMgr::HandleHttpResponseData(uint32_t seq, const std::string& body) {
    auto it = pending_.find(seq);
    if (body.empty() || it == pending_.end())
        return;
    Request request = it->second;
    NetAgentCollectedDetailData* detail = request->current();
    detail->reply_time_ms = detail->end_time_ms = NetAgentNowMs();
    AccessHubHttpResponse response;
    if (!ReadHttpResponse(body, &response)) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentHttpRequestMgr::HandleHttpResponseData] seq %d parse data error", seq);
        detail->code = kAgentErrorParse;
        LaunchRequestNextLoop(request, 0);
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::HandleHttpResponseData] seq %d, service %s, api %s, "
              "status code %d",
              seq, request->request.service.c_str(), request->request.path.c_str(),
              response.status_code);
    const uint32_t status_error =
        static_cast<uint32_t>(kAgentErrorHttpBase) + static_cast<uint32_t>(response.status_code);
    if (!IsFinalStatus(response.status_code)) {
        detail->code = static_cast<int32_t>(status_error);
        LaunchRequestNextLoop(request, 0);
        return;
    }
    request->state = kFinished;
    detail->code = 0;
    request->context->end_time = static_cast<int64_t>(NetAgentNowMs());
    request->context->status = response.status_code;
    if (response.status_code == 200) {
        request->context->error = 0;
        request->context->body = std::make_shared<std::string>(response.body);
        if (request->config.keep_headers) {
            std::string headers;
            for (const auto& header : response.headers)
                headers += header.first + ":" + header.second + "\r\n";
            request->context->headers = std::make_shared<std::string>(headers);
        }
    } else {
        request->context->error = status_error;
    }
    pending_.erase(seq);
    Complete(request);
}

void CNetAgentHttpRequestMgr::HandleHttpDropData(uint32_t seq, const std::string& body) {
    auto it = pending_.find(seq);
    if (body.empty() || it == pending_.end())
        return;
    Request request = it->second;
    NetAgentCollectedDetailData* detail = request->current();
    detail->reply_time_ms = detail->end_time_ms = NetAgentNowMs();
    uint32_t error = 0;
    detail->code =
        ReadHttpRequestDropped(body, &error) ? static_cast<int32_t>(error) : kAgentErrorParse;
    LaunchRequestNextLoop(request, 0);
}

void CNetAgentHttpRequestMgr::OnStreamClose(const std::shared_ptr<KivoLinkStream>& stream,
                                            int reason,
                                            int32_t error) {
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return;
    const uint32_t seq = it->second;
    streams_.erase(it);
    auto pending = pending_.find(seq);
    if (pending == pending_.end())
        return;
    Request request = pending->second;
    NetAgentCollectedDetailData* detail = request->current();
    detail->end_time_ms = NetAgentNowMs();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::OnStreamClose] seq %d, service %s, api %s stream close",
              seq, request->request.service.c_str(), request->request.path.c_str());
    if (reason == kStreamCloseLinkClosed)
        detail->code = kAgentErrorStreamClosed;
    else if (reason == kStreamCloseQuicClosed)
        detail->code = QuicCloseCode(error);
    LaunchRequestNextLoop(request, 0);
}

void CNetAgentHttpRequestMgr::LaunchRequestNextLoop(const Request& request, int64_t delay_ms) {
    request->state = kIdle;
    std::weak_ptr<char> alive = alive_;
    auto job = [this, alive, request] {
        if (alive.expired())
            return;
        if (pending_.count(request->seq))
            StartHttpRequestInner(request);
    };
    if (delay_ms > 0)
        KIVO::BASE::CKivoQueueRunner::AsyncRun(callback_->GetQueueRunner(), job,
                                               callback_->GetAgentTask(), delay_ms);
    else
        KIVO::BASE::CKivoQueueRunner::AsyncRun(callback_->GetQueueRunner(), job,
                                               callback_->GetAgentTask(), 2);
}

void CNetAgentHttpRequestMgr::RecycleLinkStream(const Request& request) {
    if (request->state != kSent)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CNetAgentHttpRequestMgr::RecycleLinkStream] release stream");
    for (auto it = streams_.begin(); it != streams_.end(); ++it) {
        if (it->second == request->seq) {
            auto stream = it->first;
            streams_.erase(it);
            stream->Close();
            return;
        }
    }
}

void CNetAgentHttpRequestMgr::CheckRequestTimeout() {
    const uint64_t now = NetAgentNowMs();
    std::vector<Request> expired;
    for (const auto& entry : pending_) {
        const NetAgentCollectedDetailData* detail = entry.second->current();
        if (detail && detail->begin_time_ms + kTryTimeoutMs < now)
            expired.push_back(entry.second);
    }
    for (const Request& request : expired) {
        NetAgentCollectedDetailData* detail = request->current();
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[CNetAgentHttpRequestMgr::CheckRequestTimeout] seq %d, requestId %s, service %s "
                  "api %s, try times %d time out",
                  request->seq, detail->request_id.c_str(), request->request.service.c_str(),
                  request->request.path.c_str(), request->tries);
        detail->code = kAgentErrorTimeout;
        detail->end_time_ms = now;
        RecycleLinkStream(request);
        LaunchRequestNextLoop(request, 0);
    }
}

void CNetAgentHttpRequestMgr::HandleDispatchSuccess() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[CNetAgentHttpRequestMgr::HandleDispatchSuccess");
    bool waiting = false;
    const uint64_t now = NetAgentNowMs();
    for (const auto& entry : pending_) {
        if (entry.second->state != kIdle)
            continue;
        if (NetAgentCollectedDetailData* detail = entry.second->current())
            detail->dispatch_time_ms = detail->connect_begin_time_ms = now;
        waiting = true;
    }
    if (waiting)
        callback_->LaunchConnect();
}

void CNetAgentHttpRequestMgr::HandleConnectSuccess() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[CNetAgentHttpRequestMgr::HandleConnectSuccess]");
    std::vector<Request> waiting;
    for (const auto& entry : pending_)
        if (entry.second->state == kIdle)
            waiting.push_back(entry.second);
    for (const Request& request : waiting) {
        if (!pending_.count(request->seq) || request->state != kIdle)
            continue;
        if (NetAgentCollectedDetailData* detail = request->current())
            detail->connect_time_ms = NetAgentNowMs();
        HandleHttpRequest(request);
    }
}

void CNetAgentHttpRequestMgr::EndAll(int32_t error, bool stamp_tries) {
    auto pending = std::move(pending_);
    pending_.clear();
    streams_.clear();
    const uint64_t now = NetAgentNowMs();
    for (const auto& entry : pending) {
        const Request& request = entry.second;
        if (stamp_tries) {
            if (NetAgentCollectedDetailData* detail = request->current())
                detail->end_time_ms = now;
        }
        request->state = kFinished;
        request->context->end_time = static_cast<int64_t>(now);
        request->context->error = static_cast<uint32_t>(error);
        Complete(request);
    }
}

void CNetAgentHttpRequestMgr::HandleNetworkChange() {
    EndAll(kAgentErrorNetworkChanged, true);
}

void CNetAgentHttpRequestMgr::StopAllRequests() {
    EndAll(kAgentErrorStopped, false);
}

void CNetAgentHttpRequestMgr::HandleDisconnectCurrentConnect() {
    std::vector<Request> sent;
    for (const auto& entry : pending_)
        if (entry.second->state != kIdle)
            sent.push_back(entry.second);
    for (const Request& request : sent) {
        if (NetAgentCollectedDetailData* detail = request->current()) {
            detail->end_time_ms = NetAgentNowMs();
            detail->code = kAgentErrorRedirected;
        }
        RecycleLinkStream(request);
        LaunchRequestNextLoop(request, 0);
    }
}

void CNetAgentHttpRequestMgr::Complete(const Request& request) {
    Completion completion = std::move(request->completion);
    request->completion = nullptr;
    if (completion)
        completion(request->context);
}

}  // namespace CONNECTION
}  // namespace KIVO
