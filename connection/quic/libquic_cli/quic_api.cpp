// The C API over QuicKivoClient: the context forwards the client's events to
// the installed callbacks unless it is closing.
#include "connection/quic/libquic_cli/quic_api.h"

#include <event2/event.h>
#include <gnutls/gnutls.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "connection/quic/common/quic_log.h"
#include "connection/quic/libquic_cli/quic_client.h"

namespace kivo_quic {
namespace {

const char kVersion[] = "kivo-quic 2.0 (ngtcp2 " NGTCP2_VERSION ")";
const char kBuildTime[] = __DATE__ " " __TIME__;

void RouteLibeventLog(int severity, const char* message) {
    int level = kVerbose;
    if (severity == EVENT_LOG_MSG)
        level = kInfo;
    else if (severity == EVENT_LOG_WARN)
        level = kWarning;
    else if (severity == EVENT_LOG_ERR)
        level = kError;
    Log(level, "<libevent> %s", message);
}

// The client is the last member: destroying it joins the loop thread while
// the rest of the context still exists.
struct Context : public QuicKivoClientEvents {
    Context() : client(this) {}

    void OnConnectEvent(uint64_t conn_id, int event, int error) override {
        quic_connect_event_cb callback;
        void* data;
        {
            std::lock_guard<std::mutex> lock(mutex);
            callback = on_connect;
            data = user;
        }
        if (!closing.load() && callback)
            callback(this, conn_id, event, error, data);
    }
    void OnStreamEvent(uint64_t conn_id, uint32_t stream_id, int event, int error) override {
        quic_stream_event_cb callback;
        void* data;
        {
            std::lock_guard<std::mutex> lock(mutex);
            callback = on_stream;
            data = user;
        }
        if (!closing.load() && callback)
            callback(this, conn_id, stream_id, event, error, data);
    }
    int OnStreamRecv(uint64_t conn_id, uint32_t stream_id, const uint8_t* bytes, int len) override {
        quic_stream_recv_cb callback;
        void* data;
        {
            std::lock_guard<std::mutex> lock(mutex);
            callback = on_recv;
            data = user;
        }
        if (closing.load() || !callback)
            return len;
        return callback(this, conn_id, stream_id, bytes, len, data);
    }

    std::mutex mutex;
    quic_connect_event_cb on_connect = nullptr;
    quic_stream_event_cb on_stream = nullptr;
    quic_stream_recv_cb on_recv = nullptr;
    quic_cached_state_cb on_cached_state = nullptr;
    void* user = nullptr;
    std::atomic<bool> closing{false};
    QuicKivoClient client;
};

Context* Valid(quic_ctx_t handle, const char* what) {
    if (!handle)
        Log(kError, "libquic -- %s, invalid context", what);
    return static_cast<Context*>(handle);
}

}  // namespace
}  // namespace kivo_quic

using kivo_quic::Context;
using kivo_quic::Log;
using kivo_quic::Valid;

extern "C" {

void* quic_init(void) {
    Log(kivo_quic::kInfo, "libquic -- init, encryp: 0, checksum: 0, version: %s, build time: %s",
        kivo_quic::kVersion, kivo_quic::kBuildTime);
    gnutls_global_init();
    return nullptr;
}

void quic_uninit(void) {
    Log(kivo_quic::kInfo, "libquic -- uninit");
}

const char* quic_get_version(void) {
    return kivo_quic::kVersion;
}

const char* quic_get_build_time(void) {
    return kivo_quic::kBuildTime;
}

quic_ctx_t quic_ctx_create(const quic_ctx_config* config) {
    event_set_log_callback(&kivo_quic::RouteLibeventLog);
    auto context = std::make_unique<Context>();
    Log(kivo_quic::kInfo, "libquic -- create context: %p", static_cast<void*>(context.get()));
    kivo_quic::ClientConfig client;
    if (config) {
        Log(kivo_quic::kInfo,
            "libquic -- config, qsize: %d, rsize: %u, hs timeout: %u, idle timeout: %u",
            config->queue_size, config->recv_size, config->handshake_timeout,
            config->idle_timeout);
        client.queue_size = config->queue_size > 0 ? config->queue_size : 1024;
        if (config->handshake_timeout > 0)
            client.handshake_timeout_s = config->handshake_timeout;
        if (config->idle_timeout > 0)
            client.idle_timeout_s = config->idle_timeout;
    }
    if (!context->client.Configure(client))
        return nullptr;
    return context.release();
}

int quic_set_event_callback(quic_ctx_t handle,
                            quic_connect_event_cb on_connect,
                            quic_stream_event_cb on_stream,
                            quic_stream_recv_cb on_recv,
                            quic_cached_state_cb on_cached_state,
                            void* user) {
    Context* context = Valid(handle, "set event callback");
    if (!context)
        return -1;
    std::lock_guard<std::mutex> lock(context->mutex);
    // The callbacks of an open context are set once.
    if (!context->closing.load() && context->on_connect)
        return 0;
    context->on_connect = on_connect;
    context->on_stream = on_stream;
    context->on_recv = on_recv;
    context->on_cached_state = on_cached_state;
    context->user = user;
    return 0;
}

int quic_set_tls(quic_ctx_t handle, const char* ca_file, const char* alpn) {
    Context* context = Valid(handle, "set tls");
    if (!context)
        return -1;
    context->client.SetTls(ca_file ? ca_file : "", alpn ? alpn : "");
    return 0;
}

int quic_connect(quic_ctx_t handle, const char* host, uint16_t port, const quic_cached_state*) {
    Context* context = Valid(handle, "connect");
    if (!context)
        return -1;
    if (!host) {
        Log(kivo_quic::kError, "client -- Connect, host is null");
        return -1;
    }
    Log(kivo_quic::kInfo, "libquic -- connect server: %s, port: %u, ctx: %p", host, port, handle);
    return context->client.Connect(host, port) ? 0 : -1;
}

int quic_create_stream(quic_ctx_t handle, uint32_t* stream_id) {
    Context* context = Valid(handle, "create stream");
    if (!context || !stream_id)
        return -1;
    return context->client.CreateStream(stream_id);
}

int quic_send_stream_data(quic_ctx_t handle, uint32_t stream_id, const void* data, int32_t len) {
    Context* context = Valid(handle, "send stream data");
    if (!context || context->closing.load())
        return -1;
    return context->client.SendStreamData(stream_id, data, len);
}

int quic_close_stream(quic_ctx_t handle, uint32_t stream_id) {
    Context* context = Valid(handle, "close stream");
    if (!context)
        return -1;
    if (context->closing.load())
        return 0;
    return context->client.CloseStream(stream_id);
}

int quic_set_recv_unblocked(quic_ctx_t handle, uint32_t stream_id) {
    Context* context = Valid(handle, "set recv unblocked");
    if (!context || context->closing.load())
        return -1;
    return context->client.ResumeReceive(stream_id);
}

int quic_set_timeout(quic_ctx_t handle, uint32_t ping_interval, uint32_t idle_timeout) {
    Context* context = Valid(handle, "set timeout");
    if (!context)
        return -1;
    context->client.SetTimeouts(ping_interval, idle_timeout);
    return 0;
}

int quic_get_rtt(quic_ctx_t handle) {
    Context* context = Valid(handle, "get rtt");
    if (!context)
        return -1;
    return context->client.Rtt();
}

int quic_ctx_close(quic_ctx_t handle) {
    Context* context = Valid(handle, "close");
    if (!context)
        return -1;
    Log(kivo_quic::kInfo, "libquic -- close, ctx:%p", handle);
    context->closing = true;
    context->client.Close();
    return 0;
}

void quic_ctx_destroy(quic_ctx_t handle) {
    Log(kivo_quic::kInfo, "libquic -- destory context: %p", handle);
    Context* context = static_cast<Context*>(handle);
    if (!context) {
        Log(kivo_quic::kError, "libquic -- destroy, invalid context");
        return;
    }
    context->closing = true;
    context->client.Close();
    delete context;
    Log(kivo_quic::kInfo, "libquic -- destory done");
}

}  // extern "C"
