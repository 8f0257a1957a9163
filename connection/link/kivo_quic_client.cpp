/*
 * Wraps one QUIC connection of the library behind a callback interface. Connect creates a context,
 * registers the static entry points and starts the handshake. The library then calls those entry
 * points with a Bridge, and they pass each event to the client's task, where the owner's callback
 * is called. Stream IDs are shifted by one between the two sides, so that 0 can mean "no stream".
 * Disconnect takes everything down in a fixed order and also runs at the start of Connect and in
 * the destructor.
 */
#include "connection/link/kivo_quic_client.h"

#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/quic/libquic_cli/quic_api.h"
#include "connection/runner/kivo_conn_queue_runner.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "QuicClient";

// Maps the library's severity to a log level: 1 is a warning, 2 and 3 are errors, -1 is debug, and
// other values such as 0 stay a notice. The line is passed as an argument of "%s", so a percent
// sign in it is not read as a format.
void QuicLogHook(int severity, const char* line) {
    if (!line)
        return;
    esyslog_type level = kivolog_notice;
    if (severity == 1)
        level = kivolog_warn;
    else if (severity == 2 || severity == 3)
        level = kivolog_error;
    else if (severity == -1)
        level = kivolog_debug;
    syslog_ex(1, level, kTag, __LINE__, "[quic_log] %s", line);
}

}  // namespace

// The user pointer given to the library. It carries what an entry point needs to reach the task
// without touching the client on the library's thread. The client is held weakly, since it owns
// the bridge and a strong reference would keep both alive for good.
struct KivoQuicClient::Bridge {
    KIVO::BASE::CKivoQueueRunner* runner;
    CKIVOTaskBase* task;
    std::weak_ptr<KivoQuicClient> client;
};

KivoQuicClient::KivoQuicClient(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task)
    : runner_(runner), task_(task) {
    // Neither call takes a context, so these settings belong to the library as a whole and not to
    // this client.
    quic_set_log_level(0);
    quic_set_log_callback(&QuicLogHook);
}

KivoQuicClient::~KivoQuicClient() {
    Disconnect();
}

void KivoQuicClient::SetTimeout(uint32_t ping_s, uint32_t idle_s) {
    // Has an effect only between Connect and Disconnect. Without a context the values are not
    // remembered for a later one.
    if (context_)
        quic_set_timeout(context_, ping_s, idle_s);
}

bool KivoQuicClient::Connect(const std::string& host, int port) {
    if (host.empty()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoQuicClient::Connect] host is empty");
        return false;
    }
    // Any earlier connection is taken down first. An empty host was refused before this, so that
    // case leaves the earlier connection running.
    Disconnect();
    quic_ctx_config config{0, 1024, 4194304, 0, 30};
    context_ = quic_ctx_create(&config);
    if (!context_) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoQuicClient::Connect] call quic_ctx_create failed.");
        return false;
    }
    // weak_from_this gives a usable reference only if a shared_ptr owns this client. Otherwise the
    // lock in the entry points fails and events are dropped.
    bridge_.reset(new Bridge{runner_, task_, weak_from_this()});
    // Registered before quic_connect, so that the first connection event already finds its handler
    // and bridge.
    if (quic_set_event_callback(context_, &KivoQuicClient::HandleConnectEventCallback,
                                &KivoQuicClient::HandleStreamEventCallback,
                                &KivoQuicClient::HandleStreamRecvCallback,
                                [](quic_ctx_t, const quic_cached_state*, void*) {},
                                bridge_.get()) != 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoQuicClient::Connect] call quic_set_event_callback failed.");
        Disconnect();
        return false;
    }
    const NetAgentSettings settings = GetNetAgentSettings();
    quic_set_tls(context_, settings.hub_ca_file.c_str(), settings.alpn.c_str());
    if (quic_connect(context_, host.c_str(), static_cast<uint16_t>(port), nullptr) != 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoQuicClient::Connect] call quic_connect fail");
        Disconnect();
        return false;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicClient::Connect] host:%s, port:%d",
              host.c_str(), port);
    // True means the handshake was started. Success or failure follows through OnConnected.
    return true;
}

void KivoQuicClient::Disconnect() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicClient::Disconnect]");
    if (context_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicClient::DestoryContext] context:%p",
                  context_);
        // The order matters: callbacks off, then the context destroyed, then the bridge freed.
        // Freeing the bridge earlier could leave the loop thread with a dangling pointer. Without
        // a context this part is skipped, so repeated calls do no harm.
        quic_set_event_callback(context_, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Joins the loop thread: no entry point runs after this.
        quic_ctx_destroy(context_);
        context_ = nullptr;
    }
    bridge_.reset();
    connection_id_ = 0;
}

// Returns 0 on success, 1 without a context, or else the library's code. On failure the ID stays
// 0, which SendStream and CloseStream refuse.
int KivoQuicClient::CreateStream(uint32_t* stream_id) {
    *stream_id = 0;
    if (!context_)
        return 1;
    uint32_t quic_id = 0;
    const int result = quic_create_stream(context_, &quic_id);
    // The library's stream 0 becomes 1 here. SendStream and CloseStream subtract the one again,
    // and the entry points add it.
    if (result == 0)
        *stream_id = quic_id + 1;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicClient::CreateStream] streamID %u, error %d",
              *stream_id, result);
    return result;
}

bool KivoQuicClient::SendStream(uint32_t stream_id, const std::string& bytes) {
    if (!context_ || stream_id == 0)
        return false;
    const int result = quic_send_stream_data(context_, stream_id - 1, bytes.data(),
                                             static_cast<int32_t>(bytes.size()));
    if (result == 0) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[KivoQuicClient::SendStream] connID:%llu, streamID:%u, size:%u",
                  static_cast<unsigned long long>(connection_id_), stream_id,
                  static_cast<unsigned>(bytes.size()));
        return true;
    }
    // A full buffer is logged as a warning and not as an error. Nothing is sent again here: the
    // caller gets false and decides.
    if (result == -2)
        syslog_ex(1, kivolog_warn, kTag, __LINE__, "[KivoQuicClient::SendStream] buffer overflow, retry.");
    else
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[KivoQuicClient::SendStream] failed. error:%d",
                  result);
    return false;
}

bool KivoQuicClient::CloseStream(uint32_t stream_id) {
    if (!context_ || stream_id == 0)
        return false;
    const int result = quic_close_stream(context_, stream_id - 1);
    if (result != 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[KivoQuicClient::CloseStream] error on close stream:%u, error:%d", stream_id,
                  result);
        return false;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[KivoQuicClient::CloseStream] streamID:%u",
              stream_id);
    return true;
}

void KivoQuicClient::HandleConnectEventCallback(void*,
                                                uint64_t conn_id,
                                                int event,
                                                int error,
                                                void* user) {
    auto* bridge = static_cast<Bridge*>(user);
    if (!bridge)
        return;
    // Copied out of the bridge so that the job does not use the bridge itself. If the client is
    // gone when the job runs, the event is dropped.
    std::weak_ptr<KivoQuicClient> weak = bridge->client;
    KIVO::BASE::CKivoQueueRunner::SyncRun(
        bridge->runner,
        [weak, conn_id, event, error] {
            if (auto client = weak.lock())
                client->OnConnectEvent(conn_id, event, error);
        },
        bridge->task);
}

// Turns raw events into owner calls by looking at the previous event too. 0 then 1 is a connect, 0
// then 2 or 3 then 3 is a failed connect, and 1 then 2 is the close of a live connection. Other
// pairs are only logged and remembered. So from 0, the events 1 and 2 give OnConnected(true, 0)
// and then OnConnectClose(error).
void KivoQuicClient::OnConnectEvent(uint64_t conn_id, int event, int error) {
    connection_id_ = conn_id;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[HandleConnectEventCallback] conn_id:%llu, event:%d, reason:%s",
              static_cast<unsigned long long>(conn_id), event, quic_error_string(error));
    const int last = last_event_;
    // Stored before the callback check and the callback itself, so the sequence stays right
    // without an owner or if the owner calls back into this client.
    last_event_ = event;
    if (!callback_)
        return;
    // The owner may release the client inside the callback, and this reference keeps it alive
    // until the method returns.
    auto keep = shared_from_this();
    if ((last == 3 && event == 3) || (last == 0 && event == 2))
        callback_->OnConnected(false, error);
    else if (last == 0 && event == 1)
        callback_->OnConnected(true, 0);
    else if (last == 1 && event == 2)
        callback_->OnConnectClose(error);
}

void KivoQuicClient::HandleStreamEventCallback(void*,
                                               uint64_t conn_id,
                                               uint32_t stream_id,
                                               int event,
                                               int error,
                                               void* user) {
    auto* bridge = static_cast<Bridge*>(user);
    if (!bridge)
        return;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[HandleStreamEventCallback] conn_id:%llu, streamid:%u, event:%d, reason:%s",
              static_cast<unsigned long long>(conn_id), stream_id, event, quic_error_string(error));
    std::weak_ptr<KivoQuicClient> weak = bridge->client;
    KIVO::BASE::CKivoQueueRunner::SyncRun(
        bridge->runner,
        [weak, stream_id, event, error] {
            auto client = weak.lock();
            // Event 1 is the only one passed on; others end with the log line above.
            if (client && event == 1 && client->callback_)
                client->callback_->OnStreamClose(stream_id + 1, error);
        },
        bridge->task);
}

int KivoQuicClient::HandleStreamRecvCallback(void*,
                                             uint64_t conn_id,
                                             uint32_t stream_id,
                                             const uint8_t* data,
                                             int len,
                                             void* user) {
    auto* bridge = static_cast<Bridge*>(user);
    if (!bridge)
        return len;
    syslog_ex(1, kivolog_debug, kTag, __LINE__, "[HandleStreamRecvCallback] conn_id:%llu, stream_id:%u len:%d",
              static_cast<unsigned long long>(conn_id), stream_id, len);
    // Also protects the conversion below, where a negative length would turn into a huge size.
    if (len < 1) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[HandleStreamRecvCallback] no data, len:%d", len);
        return 0;
    }
    std::weak_ptr<KivoQuicClient> weak = bridge->client;
    // The job carries its own copy of the bytes and so does not depend on the library's buffer.
    std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(len));
    KIVO::BASE::CKivoQueueRunner::SyncRun(
        bridge->runner,
        [weak, stream_id, bytes] {
            auto client = weak.lock();
            if (client && client->callback_)
                client->callback_->OnStreamRecvData(stream_id + 1, bytes);
        },
        bridge->task);
    // The full length is returned even if the client or its callback was gone and the bytes were
    // dropped.
    return len;
}

}  // namespace CONNECTION
}  // namespace KIVO
