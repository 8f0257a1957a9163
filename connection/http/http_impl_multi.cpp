// The bridge between libcurl's multi interface and the event pump of "hc".
#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"
#include "connection/http/http_impl.h"

namespace KIVO {
namespace CONNECTION {

namespace {

const char kTag[] = "HttpImpl";
constexpr unsigned kCurlTimerId = 100;
constexpr int kWatchRead = 2;
constexpr int kWatchWrite = 4;

const char* ActionName(int action) {
    static const char* const kNames[] = {"CURL_POLL_NONE", "CURL_POLL_IN", "CURL_POLL_OUT",
                                         "CURL_POLL_INOUT", "CURL_POLL_REMOVE"};
    return action >= 0 && action <= 4 ? kNames[action] : "UNKOWN";
}

}  // namespace

int HttpImpl::CurlSocketCallback(CURL* easy, curl_socket_t socket, int action, void* data, void*) {
    auto* self = static_cast<HttpImpl*>(data);
    syslog_ex(1, kivolog_debug, kTag, __LINE__,
              "[CKivoHttpCenter::CURLSocketCallback] handle: %p, socket: %d, action: %s", easy,
              static_cast<int>(socket), ActionName(action));
    RequestPtr request = self->FindRequest(easy);
    if (!request || !request->client)
        return 0;
    HttpClient* client = request->client.get();
    bool watched = true;
    switch (action) {
        case CURL_POLL_IN:
            client->SetSocket(socket);
            watched = client->SelectEvent(kWatchRead);
            break;
        case CURL_POLL_OUT:
            client->SetSocket(socket);
            watched = client->SelectEvent(kWatchWrite);
            break;
        case CURL_POLL_INOUT:
            client->SetSocket(socket);
            watched = client->SelectEvent(kWatchRead | kWatchWrite);
            break;
        case CURL_POLL_REMOVE:
            // A transfer may have tried several sockets: forget only this one.
            if (client->socket() == socket)
                client->DetachSocket();
            break;
        default:
            break;
    }
    if (!watched) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CKivoHttpCenter::CURLSocketCallback] handle: %p, socket: %d cannot be watched, "
                  "ending the transfer",
                  easy, static_cast<int>(socket));
        self->unwatched_.insert(easy);
    }
    return 0;
}

int HttpImpl::CurlTimerCallback(CURLM*, long timeout_ms, void* data) {
    auto* self = static_cast<HttpImpl*>(data);
    const uint64_t now = timeout_ms > 0 ? kivo_gettickcount64() : 0;  // only a delay needs it
    self->FollowTimerPlan(self->curl_timer_.OnRequested(timeout_ms, now));
    return 0;
}

class HttpImpl::CurlEntry {
  public:
    explicit CurlEntry(HttpImpl* http) : http_(http) { ++http_->curl_entry_depth_; }
    ~CurlEntry() {
        if (--http_->curl_entry_depth_ == 0)
            http_->RunTimeoutsAskedNow();
    }
    CurlEntry(const CurlEntry&) = delete;
    CurlEntry& operator=(const CurlEntry&) = delete;

  private:
    HttpImpl* http_;
};

void HttpImpl::FollowTimerPlan(const CurlTimerPlan::Decision& decision) {
    switch (decision.step) {
        case CurlTimerPlan::Step::kArm:
            SetTimer(static_cast<unsigned>(decision.delay_ms), kCurlTimerId, 1);
            break;
        case CurlTimerPlan::Step::kRunNow:
            // libcurl may not be called from its own callback: run once it
            // has returned, or through the timer outside any call into it.
            if (curl_entry_depth_ > 0)
                curl_timeout_now_ = true;
            else
                FollowTimerPlan(curl_timer_.Defer(kivo_gettickcount64()));
            break;
        case CurlTimerPlan::Step::kNone:
            break;
    }
}

// One round at once; should libcurl ask again straight away, the timer takes
// the next, so the loop turns and polls its sockets in between.
void HttpImpl::RunTimeoutsAskedNow() {
    if (!curl_timeout_now_)
        return;
    curl_timeout_now_ = false;
    ++curl_entry_depth_;
    SocketAction(CURL_SOCKET_TIMEOUT, 0, nullptr);
    --curl_entry_depth_;
    if (curl_timeout_now_) {
        curl_timeout_now_ = false;
        FollowTimerPlan(curl_timer_.Defer(kivo_gettickcount64()));
    }
}

CURLMcode HttpImpl::AddTransfer(CURL* easy) {
    CurlEntry entry(this);
    return curl_multi_add_handle(multi_, easy);
}

void HttpImpl::OnTimer(unsigned int id) {
    if (id != kCurlTimerId)
        return;
    CurlEntry entry(this);
    const CurlTimerPlan::Decision decision = curl_timer_.OnFired(kivo_gettickcount64());
    if (decision.step == CurlTimerPlan::Step::kRunNow)
        SocketAction(CURL_SOCKET_TIMEOUT, 0, nullptr);
    else
        FollowTimerPlan(decision);
}

void HttpImpl::OnSocketReadable(CURL* easy, int socket) {
    CurlEntry entry(this);
    SocketAction(socket, CURL_CSELECT_IN, easy);
    Rearm(easy, socket);
}

void HttpImpl::OnSocketWritable(CURL* easy, int socket) {
    CurlEntry entry(this);
    SocketAction(socket, CURL_CSELECT_OUT, easy);
    Rearm(easy, socket);
}

// The pump hands out a write event once, and drops a registration after an
// error; libcurl announces its wishes only when they change. Restore what it
// last asked for, so a long upload or a failing socket is never forgotten.
void HttpImpl::Rearm(CURL* easy, int socket) {
    RequestPtr request = FindRequest(easy);
    if (!request || !request->client)
        return;
    HttpClient* client = request->client.get();
    if (client->socket() == socket && client->wanted_events() != 0 &&
        !client->SelectEvent(client->wanted_events())) {
        unwatched_.insert(easy);
        EndUnwatchedTransfers();
    }
}

void HttpImpl::SocketAction(curl_socket_t socket, int bits, CURL* easy) {
    int running = 0;
    const CURLMcode result = curl_multi_socket_action(multi_, socket, bits, &running);
    if (result == CURLM_OK || result == CURLM_CALL_MULTI_PERFORM) {
        ReadDoneMessages();
    } else if (easy != nullptr && FindRequest(easy)) {
        curl_multi_remove_handle(multi_, easy);
        OnRequestDone(easy, CURLE_FAILED_INIT);
    }
    EndUnwatchedTransfers();
}

void HttpImpl::ReadDoneMessages() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const int code = static_cast<int>(message->data.result);
        curl_multi_remove_handle(multi_, easy);
        OnRequestDone(easy, code);
    }
}

// A transfer whose socket the pump could not take would never hear from its
// socket again: end it now as a failed connect.
void HttpImpl::EndUnwatchedTransfers() {
    while (!unwatched_.empty()) {
        CURL* easy = *unwatched_.begin();
        unwatched_.erase(unwatched_.begin());
        if (!FindRequest(easy))
            continue;
        curl_multi_remove_handle(multi_, easy);
        OnRequestDone(easy, CURLE_COULDNT_CONNECT);
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
