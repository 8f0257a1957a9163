/* The QUIC client library: contexts that each own one QUIC client
 * connection (QUIC v1, TLS 1.3) and a loop thread "quic main" of their own.
 *
 * Any thread may call. Every piece of QUIC work and every callback of a
 * context run on its loop thread; calls from other threads reach it through
 * two bounded queues (messages: sends and stream closes; commands: stream
 * creation, resumed delivery, time-outs, close) woken by pipes.
 *
 * Connect events: 0 a connection was created, 1 the handshake is confirmed
 * (the connection is usable), 2 the connection closed (error: the library's
 * code, quic_error_string names it), 3 no resolved address could be used
 * (error 1). Stream event 1: the stream closed (error: the peer's
 * application code of a reset, else 0).
 *
 * Failure codes: -1 invalid or closing context; quic_create_stream 1 no
 * connection (also after close and when the command cannot be queued),
 * 2 handshake not complete, 3 open-stream limit; quic_send_stream_data -2
 * message queue full. */
#ifndef KIVO_QUIC_API_H
#define KIVO_QUIC_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct quic_ctx_config {
    int32_t reserved;
    /* Message queue capacity; 0 or less means 1024. */
    int32_t queue_size;
    /* Logged only. */
    uint32_t recv_size;
    /* Seconds; 0 keeps 10. */
    uint32_t handshake_timeout;
    /* Seconds; 0 keeps 30. */
    uint32_t idle_timeout;
} quic_ctx_config;

/* Accepted for compatibility; this library resumes no sessions. */
typedef struct quic_cached_state {
    const uint8_t* server_config;
    uint32_t server_config_len;
    const uint8_t* chlo_hash;
    uint32_t chlo_hash_len;
    const uint8_t* signature;
    uint32_t signature_len;
    const uint8_t* source_address_token;
    uint32_t source_address_token_len;
    const uint8_t* leaf_cert;
    uint32_t leaf_cert_len;
} quic_cached_state;

typedef void* quic_ctx_t;

typedef void (*quic_connect_event_cb)(quic_ctx_t ctx,
                                      uint64_t conn_id,
                                      int event,
                                      int error,
                                      void* user);
typedef void (*quic_stream_event_cb)(quic_ctx_t ctx,
                                     uint64_t conn_id,
                                     uint32_t stream_id,
                                     int event,
                                     int error,
                                     void* user);
/* Returns the bytes taken; the rest is offered again with the next bytes
 * of that stream or after quic_set_recv_unblocked. */
typedef int (*quic_stream_recv_cb)(quic_ctx_t ctx,
                                   uint64_t conn_id,
                                   uint32_t stream_id,
                                   const uint8_t* data,
                                   int len,
                                   void* user);
typedef void (*quic_cached_state_cb)(quic_ctx_t ctx, const quic_cached_state* state, void* user);
/* severity: negative verbose, 0 info, 1 warning, 2 error, 3 fatal. */
typedef void (*quic_log_cb)(int severity, const char* line);

void* quic_init(void);
void quic_uninit(void);
const char* quic_get_version(void);
const char* quic_get_build_time(void);
const char* quic_error_string(int error);
/* Clamped to at most 3; returns the level set. */
int quic_set_log_level(int level);
/* Bit 0 process id, bit 1 thread id, bit 2 time stamp. */
void quic_set_log_items(int items);
void quic_set_log_callback(quic_log_cb callback);

quic_ctx_t quic_ctx_create(const quic_ctx_config* config);
int quic_set_event_callback(quic_ctx_t ctx,
                            quic_connect_event_cb on_connect,
                            quic_stream_event_cb on_stream,
                            quic_stream_recv_cb on_recv,
                            quic_cached_state_cb on_cached_state,
                            void* user);
/* Trust and ALPN of the handshake, before quic_connect: the server's
 * certificate must chain to the CA of `ca_file` (the system's trust store
 * when null or empty) and match the host (IP address or name); `alpn` is the
 * one protocol offered. */
int quic_set_tls(quic_ctx_t ctx, const char* ca_file, const char* alpn);
int quic_connect(quic_ctx_t ctx, const char* host, uint16_t port, const quic_cached_state* cached);
int quic_create_stream(quic_ctx_t ctx, uint32_t* stream_id);
int quic_send_stream_data(quic_ctx_t ctx, uint32_t stream_id, const void* data, int32_t len);
int quic_close_stream(quic_ctx_t ctx, uint32_t stream_id);
int quic_set_recv_unblocked(quic_ctx_t ctx, uint32_t stream_id);
/* Seconds. The ping interval applies to the live connection at once; the
 * idle time-out to connections made later (the peer has agreed to it). */
int quic_set_timeout(quic_ctx_t ctx, uint32_t ping_interval, uint32_t idle_timeout);
/* Smoothed round-trip time in ms, -1 while unknown. */
int quic_get_rtt(quic_ctx_t ctx);
int quic_ctx_close(quic_ctx_t ctx);
void quic_ctx_destroy(quic_ctx_t ctx);

#ifdef __cplusplus
}
#endif

#endif
