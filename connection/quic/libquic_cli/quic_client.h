// QuicKivoClient: the client of one QUIC context. Its public operations
// are the API's (any thread; they queue work for the loop thread or, called
// on it, act at once). On the loop thread it resolves the host, opens a
// connected UDP socket, runs one ngtcp2 client connection with a GnuTLS
// session (TLS 1.3: the server's certificate checked against the configured
// CA and the host, one ALPN protocol), keeps one libevent timer at the
// connection's expiry, feeds streams and reports to its event sink.
#pragma once

#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <gnutls/gnutls.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connection/quic/libquic_cli/quic_plumbing.h"

namespace kivo_quic {

// Where the client's events go (the context). Called on the loop thread.
class QuicKivoClientEvents {
  public:
    virtual ~QuicKivoClientEvents() = default;
    virtual void OnConnectEvent(uint64_t conn_id, int event, int error) = 0;
    virtual void OnStreamEvent(uint64_t conn_id, uint32_t stream_id, int event, int error) = 0;
    virtual int OnStreamRecv(uint64_t conn_id, uint32_t stream_id, const uint8_t* data, int len) = 0;
};

struct ClientConfig {
    int queue_size = 1024;
    uint32_t handshake_timeout_s = 10;
    uint32_t idle_timeout_s = 30;
    uint32_t ping_interval_s = 15;
    std::string ca_file;
    std::string alpn;
};

class QuicKivoClient {
  public:
    // Initial windows of the transport parameters.
    static constexpr uint64_t kStreamWindow = 6291456;
    static constexpr uint64_t kConnectionWindow = 15728640;

    explicit QuicKivoClient(QuicKivoClientEvents* events);
    ~QuicKivoClient();
    QuicKivoClient(const QuicKivoClient&) = delete;
    QuicKivoClient& operator=(const QuicKivoClient&) = delete;

    // Creates the pipes and sets the queues; false when a pipe failed.
    bool Configure(const ClientConfig& config);
    void SetTls(const std::string& ca_file, const std::string& alpn);
    bool Connect(const std::string& host, uint16_t port);
    int CreateStream(uint32_t* stream_id);
    int SendStreamData(uint32_t stream_id, const void* data, int32_t len);
    int CloseStream(uint32_t stream_id);
    int ResumeReceive(uint32_t stream_id);
    void SetTimeouts(uint32_t ping_s, uint32_t idle_s);
    int Rtt() const { return rtt_ms_.load(); }
    // The close sequence (at most about 2 s); once only.
    void Close();
    bool closing() const { return closing_.load(); }

  private:
    struct Stream {
        // Queued bytes in unchanging chunks: ngtcp2 reads sent data again
        // until it is acknowledged.
        std::deque<std::unique_ptr<std::string>> chunks;
        uint64_t base_offset = 0;
        uint64_t sent_offset = 0;
        uint64_t end_offset = 0;
        bool blocked = false;
        std::string unread;
    };

    // Loop thread.
    void StartConnect();
    void OnLoopExit();
    void OnCommand();
    void OnMessage();
    bool HandleEntry(QueueEntry* entry);
    int CreateStreamOnLoop(uint32_t* stream_id);
    void CloseStreamOnLoop(uint32_t stream_id);
    void SendOnLoop(uint32_t stream_id, std::string data);
    void ResumeOnLoop(uint32_t stream_id);
    void UpdateTimeouts(uint32_t ping_s, uint32_t idle_s);
    void CloseSessionOnLoop();
    bool OpenSocket(const std::string& address, int family);
    bool CreateConnection();
    bool SetUpTls();
    void OnReadable();
    void OnExpiry();
    void WritePackets();
    void ScheduleTimer();
    // Sends a CONNECTION_CLOSE carrying ccerr (when one can be written) and
    // reports event 2 with `error`.
    void CloseConnection(const ngtcp2_connection_close_error* ccerr, int error);
    void Closed(int error);
    void FailLibError(int liberr);
    void Wake(PipeWrapper* pipe);
    uint64_t Now() const;

    static ngtcp2_conn* GetConn(ngtcp2_crypto_conn_ref* ref);
    static int OnHandshakeCompleted(ngtcp2_conn* conn, void* user);
    static int OnRecvStreamData(ngtcp2_conn* conn,
                                uint32_t flags,
                                int64_t stream_id,
                                uint64_t offset,
                                const uint8_t* data,
                                size_t datalen,
                                void* user,
                                void* stream_user);
    static int OnAckedStreamData(ngtcp2_conn* conn,
                                 int64_t stream_id,
                                 uint64_t offset,
                                 uint64_t datalen,
                                 void* user,
                                 void* stream_user);
    static int OnStreamClose(ngtcp2_conn* conn,
                             uint32_t flags,
                             int64_t stream_id,
                             uint64_t app_error_code,
                             void* user,
                             void* stream_user);
    static int OnStreamReset(ngtcp2_conn* conn,
                             int64_t stream_id,
                             uint64_t final_size,
                             uint64_t app_error_code,
                             void* user,
                             void* stream_user);
    static int OnExtendMaxStreamData(ngtcp2_conn* conn,
                                     int64_t stream_id,
                                     uint64_t max_data,
                                     void* user,
                                     void* stream_user);
    static int OnRemoteStreamOpen(ngtcp2_conn* conn, int64_t stream_id, void* user);
    static void OnRand(uint8_t* dest, size_t destlen, const ngtcp2_rand_ctx* ctx);
    static int OnNewConnectionId(ngtcp2_conn* conn,
                                 ngtcp2_cid* cid,
                                 uint8_t* token,
                                 size_t cidlen,
                                 void* user);

    QuicKivoClientEvents* const events_;
    ClientConfig config_;
    EventLoop loop_;
    BoundedQueue messages_;
    BoundedQueue commands_;
    PipeWrapper message_pipe_;
    PipeWrapper command_pipe_;
    std::string host_;
    uint16_t port_ = 0;
    std::atomic<bool> closing_{false};
    std::atomic<int> rtt_ms_{-1};
    std::atomic<bool> connected_{false};

    // Loop thread only.
    int fd_ = -1;
    event* read_event_ = nullptr;
    event* timer_event_ = nullptr;
    sockaddr_storage local_{};
    socklen_t local_len_ = 0;
    sockaddr_storage remote_{};
    socklen_t remote_len_ = 0;
    ngtcp2_conn* conn_ = nullptr;
    gnutls_session_t session_ = nullptr;
    gnutls_certificate_credentials_t credentials_ = nullptr;
    ngtcp2_crypto_conn_ref conn_ref_{};
    uint64_t conn_id_ = 0;
    bool handshake_done_ = false;
    bool peer_stream_ = false;
    bool closed_ = false;
    std::map<int64_t, Stream> streams_;
    std::vector<uint8_t> receive_buffer_;
};

}  // namespace kivo_quic
