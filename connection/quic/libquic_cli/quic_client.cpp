/*
 * Runs one QUIC client connection with ngtcp2, GnuTLS and libevent, keeping all protocol state on
 * a single loop thread. Calls from other threads become queue entries plus one wake byte in a
 * pipe; HandleEntry applies them on the loop. Socket reads and timer expiries feed ngtcp2, whose
 * callbacks update the stream map and report to the events object, and each such turn normally
 * ends in WritePackets, which sends what is due and re-arms the timer. Configure must come before
 * SetTls, because it replaces the whole configuration, and both before Connect. Every end of a
 * live connection funnels into Closed, which stops the socket and timer events and reports the
 * close once.
 */
#include "connection/quic/libquic_cli/quic_client.h"

#include <arpa/inet.h>
#include <event2/event.h>
#include <fcntl.h>
#include <gnutls/crypto.h>
#include <netdb.h>
#include <netinet/in.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/socket/kivo_nat64.h"
#include "connection/quic/common/quic_errors.h"
#include "connection/quic/common/quic_log.h"

namespace kivo_quic {
namespace {

// Caps the whole candidate list, with IPv4 taken first: eight IPv4 and three IPv6 results give
// eight IPv4 and one IPv6.
constexpr size_t kMaxAddresses = 9;
// A busy socket gives up the loop after this many datagrams, so timers and queued work still get
// their turn.
constexpr int kReadsPerTurn = 11;
// No UDP datagram is larger than this, so recv never cuts one short.
constexpr size_t kReceiveBuffer = 65536;
// Size of the stack buffers packets are built in. It must stay at or above
// max_tx_udp_payload_size, set to 1350 in CreateConnection.
constexpr size_t kMaxPacket = 1452;
constexpr int kMaxWritesPerTurn = 64;
constexpr int kSocketBuffer = 131072;
// Sizes the byte buffer read from the pipe. One byte stands for one entry, so this is also the
// largest batch a single wake handles; kMessagesPerWake works the same way for messages.
constexpr int kCommandsPerWake = 20;
constexpr int kMessagesPerWake = 10;
// Applies to each of the two waits in Close, so a caller can be held for about two seconds before
// the loop is broken by force.
constexpr int kCloseWaitMs = 1000;
// QUIC v1 allows at most 20 bytes and asks for at least 8 in the client's first destination id.
// CreateConnection also needs 8 bytes to build conn_id_.
constexpr size_t kCidLength = 18;
constexpr uint64_t kShutdownCode = kQuicPeerGoingAway;
// QUIC requires TLS 1.3 and forbids its middlebox compatibility mode, so both are settled here
// instead of being left to the system's defaults.
const char kPriority[] = "%DISABLE_TLS13_COMPAT_MODE:NORMAL:-VERS-ALL:+VERS-TLS1.3";

// One candidate address in numeric text form, ready for inet_pton in OpenSocket.
struct Address {
    int family = 0;
    std::string text;
};

// Up to nine addresses: IPv4, then IPv6, then (no IPv6 found, the last IPv4
// global and NAT64 on) its NAT64 form. Only getaddrinfo is asked.
std::vector<Address> TranslateIp46(const std::string& host) {
    std::vector<Address> out;
    if (host.empty()) {
        Log(kError, "Socket TranslateIp46: ip is NULL.");
        return out;
    }
    // Without a socket type getaddrinfo lists each address once per type; asking for datagrams
    // alone avoids the repeats.
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    const int rv = getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (rv != 0) {
        Log(kError, "Socket TranslateIp46 getaddrinfo error: %d %s", rv, gai_strerror(rv));
        return out;
    }
    std::vector<Address> v4;
    std::vector<Address> v6;
    char text[INET6_ADDRSTRLEN];
    for (addrinfo* entry = result; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr, text,
                      sizeof(text));
            // Only the previous entry is compared, which removes neighbouring repeats: A, A, B
            // becomes A, B.
            if (v4.empty() || v4.back().text != text)
                v4.push_back({AF_INET, text});
        } else if (entry->ai_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr, text,
                      sizeof(text));
            if (v6.empty() || v6.back().text != text) {
                v6.push_back({AF_INET6, text});
                Log(kInfo, "Socket TranslateIp46: IpV6 %s --- %s", host.c_str(), text);
            }
        }
    }
    freeaddrinfo(result);
    for (const auto& entry : v4)
        if (out.size() < kMaxAddresses)
            out.push_back(entry);
    for (const auto& entry : v6)
        if (out.size() < kMaxAddresses)
            out.push_back(entry);
    // The prefix followed by a dotted IPv4 tail is valid IPv6 text, so OpenSocket parses it like
    // any other IPv6 address. It goes last and is tried only when the plain IPv4 addresses could
    // not be used.
    if (!v4.empty() && v6.empty() && out.size() < kMaxAddresses &&
        kivonet_nat64allowed(v4.back().text.c_str()))
        out.push_back({AF_INET6, "64:ff9b::" + v4.back().text});
    if (out.empty())
        Log(kError, "Socket TranslateIp46: No ip available.");
    return out;
}

}  // namespace

// The events object is borrowed: the destructor does not free it, and loop callbacks use it, so it
// must outlive the loop thread.
QuicKivoClient::QuicKivoClient(QuicKivoClientEvents* events) : events_(events) {}

// Order matters: the loop is stopped before anything its callbacks touch is released, and only
// then are the events, socket, connection and TLS objects freed.
QuicKivoClient::~QuicKivoClient() {
    closing_ = true;
    loop_.Stop();
    // A caller may still be waiting on the semaphore of an entry that was never handled;
    // signalling it lets that thread go on.
    for (auto& entry : messages_.TakeAll())
        if (entry.done)
            entry.done->Signal();
    for (auto& entry : commands_.TakeAll())
        if (entry.done)
            entry.done->Signal();
    // Events are freed before the descriptor is closed, since libevent must not keep watching a
    // closed or reused descriptor.
    if (read_event_)
        event_free(read_event_);
    if (timer_event_)
        event_free(timer_event_);
    if (fd_ >= 0)
        close(fd_);
    // The connection goes before the TLS session whose handle it holds, and the session before the
    // credentials, which GnuTLS references without copying.
    if (conn_)
        ngtcp2_conn_del(conn_);
    if (session_)
        gnutls_deinit(session_);
    if (credentials_)
        gnutls_certificate_free_credentials(credentials_);
    message_pipe_.Destroy();
    command_pipe_.Destroy();
    Log(kInfo, "client -- destory, cid: %llu", static_cast<unsigned long long>(conn_id_));
}

// Ties each pipe to its handler on the loop's event base before the loop runs, so an early wake
// byte already has a reader. False means a pipe could not be created. Commands get a fixed bound
// of 100; a queue_size of 0 or -5 gives 1024 messages.
bool QuicKivoClient::Configure(const ClientConfig& config) {
    config_ = config;
    if (!command_pipe_.Create(loop_.base(), [this] { OnCommand(); }) ||
        !message_pipe_.Create(loop_.base(), [this] { OnMessage(); }))
        return false;
    commands_.SetCapacity(100);
    messages_.SetCapacity(config.queue_size > 0 ? static_cast<size_t>(config.queue_size) : 1024);
    return true;
}

void QuicKivoClient::SetTls(const std::string& ca_file, const std::string& alpn) {
    config_.ca_file = ca_file;
    config_.alpn = alpn;
}

// Only starts the loop; name lookup and connection set-up happen in StartConnect, and their
// outcome arrives as a connect event. host_ must stay unchanged from here on, because the TLS
// session keeps a pointer to its text for the certificate check.
bool QuicKivoClient::Connect(const std::string& host, uint16_t port) {
    host_ = host;
    port_ = port;
    return loop_.Start([this] { StartConnect(); }, [this] { OnLoopExit(); });
}

// Writes one byte per queued entry, and the handlers pop as many entries as they read bytes. Call
// it only after a push that was accepted, or the two counts drift apart.
void QuicKivoClient::Wake(PipeWrapper* pipe) {
    const char byte = 0;
    pipe->Write(&byte, 1);
}

// Nanoseconds, the unit ngtcp2 expects: 2 s and 500 ns give 2000000500. The monotonic clock keeps
// timers unaffected by changes to the system time, and every time stamp given to ngtcp2 must come
// from it.
uint64_t QuicKivoClient::Now() const {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NGTCP2_SECONDS + static_cast<uint64_t>(now.tv_nsec);
}

// --- calls from any thread --------------------------------------------------

int QuicKivoClient::CreateStream(uint32_t* stream_id) {
    *stream_id = 0;
    // Once closing has begun, or without a live loop, nobody would answer a queued command, so the
    // call fails here.
    if (closing_.load() || !loop_.running() || loop_.exited())
        return 1;
    // The loop thread must do the work itself; waiting for its own queue would never end.
    if (loop_.OnLoopThread())
        return CreateStreamOnLoop(stream_id);
    // The loop writes through raw pointers to this local and to the caller's stream_id, so the
    // function must not return before the entry is signalled. The starting 1 is also the answer
    // when the entry is discarded unhandled.
    int result = 1;
    QueueEntry entry;
    entry.type = kEntryCreateStream;
    entry.result = &result;
    entry.stream_id_out = stream_id;
    entry.done = std::make_shared<Semaphore>();
    // The entry is moved into the queue, so a second reference to the semaphore is kept for
    // waiting.
    auto done = entry.done;
    // A refused push answers at once: waiting for an entry nobody holds
    // would block the caller for ever.
    if (!commands_.Push(std::move(entry)))
        return 1;
    Wake(&command_pipe_);
    // Waits in steps of 100 ms instead of once, because the loop may exit between the check above
    // and the push, after its own final clean-up of the queues.
    while (!done->Wait(100)) {
        if (loop_.exited()) {
            // The loop discarded what it held at exit; what came later is
            // discarded here.
            for (auto& late : commands_.TakeAll())
                if (late.done)
                    late.done->Signal();
        }
    }
    return result;
}

// Copies the bytes, so the caller may reuse its buffer at once. 0 means queued, not sent: whether
// the stream exists is only checked later, in SendOnLoop.
int QuicKivoClient::SendStreamData(uint32_t stream_id, const void* data, int32_t len) {
    if (closing_.load() || !data || len <= 0)
        return -1;
    QueueEntry entry;
    entry.type = kEntrySendData;
    entry.stream_id = stream_id;
    entry.data.assign(static_cast<const char*>(data), static_cast<size_t>(len));
    if (!messages_.Push(std::move(entry)))
        return -2;
    Wake(&message_pipe_);
    return 0;
}

// Travels in the message queue, not with the commands, so it keeps its place behind sends queued
// earlier.
int QuicKivoClient::CloseStream(uint32_t stream_id) {
    if (closing_.load())
        return 0;
    QueueEntry entry;
    entry.type = kEntryCloseStream;
    entry.stream_id = stream_id;
    if (messages_.Push(std::move(entry)))
        Wake(&message_pipe_);
    return 0;
}

// Only queues the request; the buffered bytes are offered from the loop thread by ResumeOnLoop.
int QuicKivoClient::ResumeReceive(uint32_t stream_id) {
    if (closing_.load())
        return -1;
    QueueEntry entry;
    entry.type = kEntryResumeReceive;
    entry.stream_id = stream_id;
    if (commands_.Push(std::move(entry)))
        Wake(&command_pipe_);
    return 0;
}

// Three routes keep config_ free of races: the loop thread applies the values directly, a loop
// that is not running has no reader and so they are simply stored, and otherwise they are queued
// as a command.
void QuicKivoClient::SetTimeouts(uint32_t ping_s, uint32_t idle_s) {
    Log(kInfo, "libquic -- set timeout, ping: %u, idle: %u", ping_s, idle_s);
    if (loop_.running() && loop_.OnLoopThread()) {
        UpdateTimeouts(ping_s, idle_s);
        return;
    }
    if (!loop_.running()) {
        config_.ping_interval_s = ping_s;
        config_.idle_timeout_s = idle_s;
        return;
    }
    QueueEntry entry;
    entry.type = kEntryUpdateTimeouts;
    entry.ping = ping_s;
    entry.idle = idle_s;
    if (commands_.Push(std::move(entry)))
        Wake(&command_pipe_);
}

// The atomic exchange lets only the first caller do the work; later callers return at once,
// without waiting for the close to finish. Setting closing_ first also turns away new sends and
// streams.
void QuicKivoClient::Close() {
    if (closing_.exchange(true))
        return;
    // A loop that never ran has nothing to close and nobody to wait for.
    if (!loop_.running())
        return;
    // The loop thread cannot wait for itself, so it closes the session directly and then leaves
    // the loop.
    if (loop_.OnLoopThread()) {
        CloseSessionOnLoop();
        loop_.Break();
        return;
    }
    if (loop_.exited()) {
        Log(kInfo, "client -- closed");
        return;
    }
    // The first attempt queues behind the pending messages, so those are handled before the close.
    // The semaphore is shared, so a signal that comes after the wait has timed out still reaches a
    // live object.
    QueueEntry entry;
    entry.type = kEntryClose;
    entry.done = std::make_shared<Semaphore>();
    auto done = entry.done;
    if (messages_.Push(std::move(entry))) {
        Wake(&message_pipe_);
        if (done->Wait(kCloseWaitMs))
            return;
    }
    Log(kError, "client -- close timeout, 0");
    if (loop_.exited()) {
        Log(kInfo, "client -- closed");
        return;
    }
    // The second attempt goes to the head of the command queue, ahead of older commands, for the
    // case where the message queue was full or too slow.
    Log(kInfo, "client -- send close cmd, 1");
    QueueEntry front;
    front.type = kEntryClose;
    front.done = std::make_shared<Semaphore>();
    auto front_done = front.done;
    commands_.PushFront(std::move(front));
    Wake(&command_pipe_);
    if (front_done->Wait(kCloseWaitMs))
        return;
    Log(kError, "client -- close timeout, 1");
    Log(kError, "client --  force close");
    // Neither request was answered in time; breaking the loop leaves the remaining entries to
    // OnLoopExit.
    loop_.Break();
}

// --- loop thread: queues ----------------------------------------------------

void QuicKivoClient::OnLoopExit() {
    // Frees threads still waiting on entries that will not run. Their result is left untouched, so
    // a waiting CreateStream returns its initial 1.
    for (auto& entry : commands_.TakeAll())
        if (entry.done)
            entry.done->Signal();
    for (auto& entry : messages_.TakeAll())
        if (entry.done)
            entry.done->Signal();
}

void QuicKivoClient::OnCommand() {
    char bytes[kCommandsPerWake];
    const int got = command_pipe_.Read(bytes, sizeof(bytes));
    if (got <= 0) {
        Log(kWarning, "client -- cmd queue empty");
        return;
    }
    std::list<QueueEntry> batch;
    // Takes as many entries as bytes were read: 3 bytes pop up to 3 commands, and anything beyond
    // the buffer size waits for a later read.
    commands_.PopBatch(static_cast<size_t>(got), &batch);
    for (auto& entry : batch) {
        if (!HandleEntry(&entry)) {
            // A close: the rest of the batch is discarded, its waiters freed.
            for (auto& rest : batch)
                if (rest.done && &rest != &entry)
                    rest.done->Signal();
            return;
        }
    }
}

void QuicKivoClient::OnMessage() {
    char bytes[kMessagesPerWake];
    const int got = message_pipe_.Read(bytes, sizeof(bytes));
    if (got <= 0) {
        Log(kWarning, "client -- msg queue empty");
        return;
    }
    std::list<QueueEntry> batch;
    messages_.PopBatch(static_cast<size_t>(got), &batch);
    // Handled in queue order. After a close the entries that follow are dropped, and waiters in
    // the batch are signalled because the queue no longer holds them.
    for (auto& entry : batch) {
        if (!HandleEntry(&entry)) {
            for (auto& rest : batch)
                if (rest.done && &rest != &entry)
                    rest.done->Signal();
            return;
        }
    }
    // SendOnLoop only appends to the streams, so the whole batch is written in one pass here.
    WritePackets();
}

// Returns false only for a close, which tells the caller to drop the rest of its batch. In the
// other cases the waiter is signalled last, after the result has been stored.
bool QuicKivoClient::HandleEntry(QueueEntry* entry) {
    switch (entry->type) {
        case kEntryClose:
            Log(kInfo, "client -- Close Session, cid: %llu",
                static_cast<unsigned long long>(conn_id_));
            // The close packet and the closed event go out before the signal, so when Close stops
            // waiting the callback has already run.
            CloseSessionOnLoop();
            loop_.Break();
            if (entry->done)
                entry->done->Signal();
            return false;
        case kEntryCreateStream:
            *entry->result = CreateStreamOnLoop(entry->stream_id_out);
            break;
        case kEntryCloseStream:
            CloseStreamOnLoop(entry->stream_id);
            break;
        case kEntrySendData:
            SendOnLoop(entry->stream_id, std::move(entry->data));
            break;
        case kEntryResumeReceive:
            ResumeOnLoop(entry->stream_id);
            break;
        case kEntryUpdateTimeouts:
            UpdateTimeouts(entry->ping, entry->idle);
            break;
        default:
            break;
    }
    if (entry->done)
        entry->done->Signal();
    return true;
}

// --- loop thread: connection --------------------------------------------------

void QuicKivoClient::StartConnect() {
    // Connecting a UDP socket and creating the connection contact no server, so an address is
    // passed over only for local failures such as a missing route. The first one that passes is
    // kept, even if its handshake later times out.
    for (const Address& address : TranslateIp46(host_)) {
        if (!OpenSocket(address.text, address.family))
            continue;
        if (CreateConnection()) {
            Log(kInfo, "client -- connect, server: [%s, ip: %s], port: %u, cid: %llu",
                host_.c_str(), address.text.c_str(), port_,
                static_cast<unsigned long long>(conn_id_));
            // Reported before the first write, since a failing write could already report the
            // close.
            events_->OnConnectEvent(conn_id_, 0, 0);
            WritePackets();
            return;
        }
        // The read event belongs to the socket being given up and must be gone before the
        // descriptor is closed.
        if (read_event_) {
            event_free(read_event_);
            read_event_ = nullptr;
        }
        close(fd_);
        fd_ = -1;
    }
    Log(kError, "client -- connect failed, hostname: %s", host_.c_str());
    // Marks the client as finished, so later loop work is refused. The event carries id 0 because
    // no connection exists.
    closed_ = true;
    events_->OnConnectEvent(0, 3, kQuicConnectionFailed);
}

// Leaves a connected non-blocking socket, both path addresses and an active read event behind on
// success. On failure the socket is closed again and fd_ is -1, so the next address starts afresh.
bool QuicKivoClient::OpenSocket(const std::string& address, int family) {
    remote_ = sockaddr_storage();
    if (family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&remote_);
        in->sin_family = AF_INET;
        in->sin_port = htons(port_);
        if (inet_pton(AF_INET, address.c_str(), &in->sin_addr) != 1)
            return false;
        remote_len_ = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&remote_);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port_);
        if (inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr) != 1)
            return false;
        remote_len_ = sizeof(sockaddr_in6);
    }
    fd_ = socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    for (int option : {SO_SNDBUF, SO_RCVBUF}) {
        int size = 0;
        socklen_t length = sizeof(size);
        // Tried only when the current size is below 131072: first that, then 65536, then 32768,
        // stopping at the first value the kernel accepts. Failing here is not fatal.
        if (getsockopt(fd_, SOL_SOCKET, option, &size, &length) == 0 && size < kSocketBuffer) {
            for (int want : {kSocketBuffer, kSocketBuffer / 2, kSocketBuffer / 4}) {
                if (setsockopt(fd_, SOL_SOCKET, option, &want, sizeof(want)) == 0)
                    break;
            }
        }
    }
    // Fixes the peer, so plain send and recv work and the kernel drops datagrams from other
    // senders. It also makes the kernel choose a local address, which getsockname reads below for
    // the ngtcp2 path.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&remote_), remote_len_) != 0) {
        Log(kError, "client -- connect() failed, err: %d", errno);
        close(fd_);
        fd_ = -1;
        return false;
    }
    local_len_ = sizeof(local_);
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&local_), &local_len_) != 0) {
        Log(kError, "client -- getsockname() failed: %d", errno);
        close(fd_);
        fd_ = -1;
        return false;
    }
    read_event_ = event_new(
        loop_.base(), fd_, EV_READ | EV_PERSIST,
        [](int, short, void* arg) { static_cast<QuicKivoClient*>(arg)->OnReadable(); }, this);
    if (!read_event_ || event_add(read_event_, nullptr) != 0) {
        Log(kError, "client -- event_add failed");
        if (read_event_)
            event_free(read_event_);
        read_event_ = nullptr;
        close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

// ngtcp2's crypto helpers receive only the TLS session; this leads them from the reference stored
// in it back to the connection.
ngtcp2_conn* QuicKivoClient::GetConn(ngtcp2_crypto_conn_ref* ref) {
    return static_cast<QuicKivoClient*>(ref->user_data)->conn_;
}

void QuicKivoClient::OnRand(uint8_t* dest, size_t destlen, const ngtcp2_rand_ctx*) {
    gnutls_rnd(GNUTLS_RND_RANDOM, dest, destlen);
}

// Fills both the id and its stateless reset token from the random source. A failure is returned to
// ngtcp2, so an id without proper random bytes is not used.
int QuicKivoClient::OnNewConnectionId(ngtcp2_conn*,
                                      ngtcp2_cid* cid,
                                      uint8_t* token,
                                      size_t cidlen,
                                      void*) {
    if (gnutls_rnd(GNUTLS_RND_RANDOM, cid->data, cidlen) != 0 ||
        gnutls_rnd(GNUTLS_RND_RANDOM, token, NGTCP2_STATELESS_RESET_TOKENLEN) != 0)
        return NGTCP2_ERR_CALLBACK_FAILURE;
    cid->datalen = cidlen;
    return 0;
}

// Order matters: the ids come first, then the ngtcp2 connection, then TLS, which is attached to
// it, and last the timer. `this` is passed as user data, which is how the static callbacks find
// the client again.
bool QuicKivoClient::CreateConnection() {
    ngtcp2_cid dcid;
    ngtcp2_cid scid;
    dcid.datalen = scid.datalen = kCidLength;
    gnutls_rnd(GNUTLS_RND_RANDOM, dcid.data, dcid.datalen);
    gnutls_rnd(GNUTLS_RND_RANDOM, scid.data, scid.datalen);
    conn_id_ = 0;
    // Takes the first eight bytes of the source id, high byte first: 01 02 03 04 05 06 07 08
    // becomes 0x0102030405060708. This is the id used in events and logs.
    for (size_t i = 0; i < sizeof(conn_id_); ++i)
        conn_id_ = (conn_id_ << 8) | scid.data[i];

    ngtcp2_path path;
    path.local.addr = reinterpret_cast<ngtcp2_sockaddr*>(&local_);
    path.local.addrlen = local_len_;
    path.remote.addr = reinterpret_cast<ngtcp2_sockaddr*>(&remote_);
    path.remote.addrlen = remote_len_;
    path.user_data = nullptr;

    // The ngtcp2_crypto callbacks handle keys, packet protection and handshake data; the client's
    // own callbacks supply randomness and follow the handshake and the streams.
    ngtcp2_callbacks callbacks{};
    callbacks.client_initial = ngtcp2_crypto_client_initial_cb;
    callbacks.recv_crypto_data = ngtcp2_crypto_recv_crypto_data_cb;
    callbacks.encrypt = ngtcp2_crypto_encrypt_cb;
    callbacks.decrypt = ngtcp2_crypto_decrypt_cb;
    callbacks.hp_mask = ngtcp2_crypto_hp_mask_cb;
    callbacks.recv_retry = ngtcp2_crypto_recv_retry_cb;
    callbacks.update_key = ngtcp2_crypto_update_key_cb;
    callbacks.delete_crypto_aead_ctx = ngtcp2_crypto_delete_crypto_aead_ctx_cb;
    callbacks.delete_crypto_cipher_ctx = ngtcp2_crypto_delete_crypto_cipher_ctx_cb;
    callbacks.get_path_challenge_data = ngtcp2_crypto_get_path_challenge_data_cb;
    callbacks.version_negotiation = ngtcp2_crypto_version_negotiation_cb;
    callbacks.rand = &QuicKivoClient::OnRand;
    callbacks.get_new_connection_id = &QuicKivoClient::OnNewConnectionId;
    callbacks.handshake_completed = &QuicKivoClient::OnHandshakeCompleted;
    callbacks.recv_stream_data = &QuicKivoClient::OnRecvStreamData;
    callbacks.acked_stream_data_offset = &QuicKivoClient::OnAckedStreamData;
    callbacks.stream_close = &QuicKivoClient::OnStreamClose;
    callbacks.stream_reset = &QuicKivoClient::OnStreamReset;
    callbacks.extend_max_stream_data = &QuicKivoClient::OnExtendMaxStreamData;
    callbacks.stream_open = &QuicKivoClient::OnRemoteStreamOpen;

    ngtcp2_settings settings;
    ngtcp2_settings_default(&settings);
    // Must come from the same clock as every later time stamp, as ngtcp2 measures its timers from
    // it.
    settings.initial_ts = Now();
    settings.handshake_timeout = config_.handshake_timeout_s * NGTCP2_SECONDS;
    settings.max_tx_udp_payload_size = 1350;

    ngtcp2_transport_params params;
    ngtcp2_transport_params_default(&params);
    // Starting credit for the peer's data per stream and, below, for the connection as a whole.
    // OnRecvStreamData extends both as data arrives.
    params.initial_max_stream_data_bidi_local = kStreamWindow;
    params.initial_max_stream_data_bidi_remote = kStreamWindow;
    params.initial_max_stream_data_uni = kStreamWindow;
    params.initial_max_data = kConnectionWindow;
    // A stream the hub opens ends the connection with 17 (invalid stream
    // id): one is let through the transport so it can be refused here.
    params.initial_max_streams_bidi = 1;
    params.initial_max_streams_uni = 1;
    params.max_idle_timeout = config_.idle_timeout_s * NGTCP2_SECONDS;

    if (ngtcp2_conn_client_new(&conn_, &dcid, &scid, &path, NGTCP2_PROTO_VER_V1, &callbacks,
                               &settings, &params, nullptr, this) != 0) {
        conn_ = nullptr;
        return false;
    }
    if (!SetUpTls()) {
        ngtcp2_conn_del(conn_);
        conn_ = nullptr;
        return false;
    }
    // Configured in seconds and given in nanoseconds: 15 becomes 15000000000.
    ngtcp2_conn_set_keep_alive_timeout(conn_, config_.ping_interval_s * NGTCP2_SECONDS);
    // Only created here; ScheduleTimer arms it at the end of the first WritePackets.
    timer_event_ = evtimer_new(
        loop_.base(), [](int, short, void* arg) { static_cast<QuicKivoClient*>(arg)->OnExpiry(); },
        this);
    return timer_event_ != nullptr;
}

bool QuicKivoClient::SetUpTls() {
    if (gnutls_certificate_allocate_credentials(&credentials_) != 0)
        return false;
    // Both calls return the number of certificates loaded or a negative error, so 0 also counts as
    // nothing to trust. That is only logged, but the handshake then fails when the server's
    // certificate is verified.
    const int trusted = config_.ca_file.empty()
                            ? gnutls_certificate_set_x509_system_trust(credentials_)
                            : gnutls_certificate_set_x509_trust_file(
                                  credentials_, config_.ca_file.c_str(), GNUTLS_X509_FMT_PEM);
    if (trusted <= 0)
        Log(kWarning, "client -- no trusted certificate from %s",
            config_.ca_file.empty() ? "the system" : config_.ca_file.c_str());
    // QUIC leaves out the EndOfEarlyData message of TLS 1.3, hence the extra flag.
    if (gnutls_init(&session_, GNUTLS_CLIENT | GNUTLS_NO_END_OF_EARLY_DATA) != 0)
        return false;
    if (gnutls_priority_set_direct(session_, kPriority, nullptr) != 0 ||
        ngtcp2_crypto_gnutls_configure_client_session(session_) != 0 ||
        gnutls_credentials_set(session_, GNUTLS_CRD_CERTIFICATE, credentials_) != 0)
        return false;
    // The session stores a pointer to conn_ref_, which is why it is a member and not a local.
    conn_ref_.get_conn = &QuicKivoClient::GetConn;
    conn_ref_.user_data = this;
    gnutls_session_set_ptr(session_, &conn_ref_);
    // Mandatory makes the handshake fail when the server does not agree to this protocol. With an
    // empty setting no protocol is offered.
    if (!config_.alpn.empty()) {
        gnutls_datum_t alpn;
        alpn.data = reinterpret_cast<unsigned char*>(const_cast<char*>(config_.alpn.data()));
        alpn.size = static_cast<unsigned>(config_.alpn.size());
        gnutls_alpn_set_protocols(session_, &alpn, 1, GNUTLS_ALPN_MANDATORY);
    }
    // The server name extension may carry only DNS names, so it is left out when the host is an
    // IPv4 or IPv6 literal.
    unsigned char literal[16];
    const bool is_address = inet_pton(AF_INET, host_.c_str(), literal) == 1 ||
                            inet_pton(AF_INET6, host_.c_str(), literal) == 1;
    if (!is_address)
        gnutls_server_name_set(session_, GNUTLS_NAME_DNS, host_.data(), host_.size());
    // The certificate must chain to the trusted CA and name this host (its
    // IP address, or its name).
    gnutls_session_set_verify_cert(session_, host_.c_str(), 0);
    ngtcp2_conn_set_tls_native_handle(conn_, session_);
    return true;
}

// The flags are set before the event, so a callback that creates a stream at once passes the check
// in CreateStreamOnLoop.
int QuicKivoClient::OnHandshakeCompleted(ngtcp2_conn*, void* user) {
    auto* self = static_cast<QuicKivoClient*>(user);
    self->handshake_done_ = true;
    self->connected_ = true;
    Log(kInfo, "session -- handshake confirmed, cid: %llu",
        static_cast<unsigned long long>(self->conn_id_));
    self->events_->OnConnectEvent(self->conn_id_, 1, 0);
    return 0;
}

// Feeds up to eleven datagrams to ngtcp2 and then writes once, so one pass sends the
// acknowledgements and replies for all of them.
void QuicKivoClient::OnReadable() {
    if (!conn_ || closed_)
        return;
    // Kept between reads: a fresh zeroed 64 KiB buffer per datagram costs
    // more than the read.
    std::vector<uint8_t>& buffer = receive_buffer_;
    buffer.resize(kReceiveBuffer);
    for (int i = 0; i < kReadsPerTurn; ++i) {
        const ssize_t got = recv(fd_, buffer.data(), buffer.size(), 0);
        // An empty socket is the normal end of the loop; other errors end the connection without a
        // close packet.
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            Log(kError, "client -- read error: %s, cid: %llu", strerror(errno),
                static_cast<unsigned long long>(conn_id_));
            Closed(kQuicPacketReadError);
            return;
        }
        if (got == 0) {
            Log(kWarning, "client -- peer closed, cid: %llu",
                static_cast<unsigned long long>(conn_id_));
            Closed(kQuicPeerGoingAway);
            return;
        }
        ngtcp2_path path;
        path.local.addr = reinterpret_cast<ngtcp2_sockaddr*>(&local_);
        path.local.addrlen = local_len_;
        path.remote.addr = reinterpret_cast<ngtcp2_sockaddr*>(&remote_);
        path.remote.addrlen = remote_len_;
        path.user_data = nullptr;
        ngtcp2_pkt_info info{};
        const int rv = ngtcp2_conn_read_pkt(conn_, &path, &info, buffer.data(),
                                            static_cast<size_t>(got), Now());
        // The peer has closed the connection, and QUIC forbids sending in the draining state, so
        // Closed is called directly. A code of 0 is reported as kQuicPeerGoingAway, while 42 is
        // passed on as 42.
        if (rv == NGTCP2_ERR_DRAINING) {
            ngtcp2_connection_close_error ccerr;
            ngtcp2_conn_get_connection_close_error(conn_, &ccerr);
            const int code = static_cast<int>(ccerr.error_code);
            Log(kInfo, "client -- connection closed, err: %d, cid: %llu", code,
                static_cast<unsigned long long>(conn_id_));
            Closed(code != 0 ? code : kQuicPeerGoingAway);
            return;
        }
        if (rv != 0) {
            FailLibError(rv);
            return;
        }
        // Set by OnRemoteStreamOpen while the packet was being read. The close is written only
        // now, because ngtcp2 must not be asked to write from inside one of its callbacks.
        if (peer_stream_) {
            Log(kWarning, "session -- Received invalid push stream id, cid: %llu",
                static_cast<unsigned long long>(conn_id_));
            ngtcp2_connection_close_error ccerr;
            ngtcp2_connection_close_error_default(&ccerr);
            static const char kDetails[] = "Server created odd numbered stream";
            ngtcp2_connection_close_error_set_transport_error(
                &ccerr, NGTCP2_STREAM_STATE_ERROR, reinterpret_cast<const uint8_t*>(kDetails),
                sizeof(kDetails) - 1);
            CloseConnection(&ccerr, kQuicInvalidStreamId);
            return;
        }
        // An event callback may have closed the client during the read, or another thread may have
        // begun to.
        if (closed_ || closing_.load())
            break;
    }
    ngtcp2_conn_stat stat;
    ngtcp2_conn_get_conn_stat(conn_, &stat);
    // Until the handshake is done the value may still be ngtcp2's starting estimate, so it is not
    // published. Nanoseconds are cut to whole milliseconds: 48700000 gives 48.
    if (stat.smoothed_rtt > 0 && handshake_done_)
        rtt_ms_ = static_cast<int>(stat.smoothed_rtt / NGTCP2_MILLISECONDS);
    WritePackets();
}

// Turns an ngtcp2 error into two codes: the one sent to the peer in the close packet and the one
// reported in the event.
void QuicKivoClient::FailLibError(int liberr) {
    ngtcp2_connection_close_error ccerr;
    ngtcp2_connection_close_error_default(&ccerr);
    int error = kQuicInternalError;
    // A TLS failure keeps its alert: alert 42 is reported as kQuicTlsAlertBase + 42, so a
    // certificate problem can be told from a transport error.
    if (liberr == NGTCP2_ERR_CRYPTO) {
        const uint8_t alert = ngtcp2_conn_get_tls_alert(conn_);
        ngtcp2_connection_close_error_set_transport_error_tls_alert(&ccerr, alert, nullptr, 0);
        error = kQuicTlsAlertBase + alert;
    } else {
        ngtcp2_connection_close_error_set_transport_error_liberr(&ccerr, liberr, nullptr, 0);
        // Both stream errors are reported as one library code. Other transport codes pass through
        // unchanged, and 0 leaves kQuicInternalError in place.
        if (ccerr.error_code == NGTCP2_STREAM_LIMIT_ERROR ||
            ccerr.error_code == NGTCP2_STREAM_STATE_ERROR)
            error = kQuicInvalidStreamId;
        else if (ccerr.error_code != 0)
            error = static_cast<int>(ccerr.error_code);
    }
    Log(kError, "client -- connection failed, liberr: %s, error: %d, cid: %llu",
        ngtcp2_strerror(liberr), error, static_cast<unsigned long long>(conn_id_));
    // For NGTCP2_ERR_DROP_CONN the connection is to be dropped silently; the null pointer makes
    // CloseConnection skip the packet.
    CloseConnection(liberr == NGTCP2_ERR_DROP_CONN ? nullptr : &ccerr, error);
}

// Sends a last close packet where the protocol still permits one, then calls Closed. The packet is
// sent once at best effort; if it cannot be built or is lost, the local close goes ahead all the
// same.
void QuicKivoClient::CloseConnection(const ngtcp2_connection_close_error* ccerr, int error) {
    if (closed_)
        return;
    if (conn_ && ccerr && !ngtcp2_conn_is_in_closing_period(conn_) &&
        !ngtcp2_conn_is_in_draining_period(conn_)) {
        uint8_t buffer[kMaxPacket];
        ngtcp2_path_storage storage;
        ngtcp2_path_storage_zero(&storage);
        ngtcp2_pkt_info info{};
        const ngtcp2_ssize written = ngtcp2_conn_write_connection_close(
            conn_, &storage.path, &info, buffer, sizeof(buffer), ccerr, Now());
        if (written > 0)
            send(fd_, buffer, static_cast<size_t>(written), 0);
    }
    Closed(error);
}

// Guarded by closed_, so the closed event is reported once whichever path arrives first. The
// events are removed but not freed, and conn_ stays, since callers further up the stack may still
// be using them; the destructor frees them.
void QuicKivoClient::Closed(int error) {
    if (closed_)
        return;
    closed_ = true;
    connected_ = false;
    if (read_event_)
        event_del(read_event_);
    if (timer_event_)
        evtimer_del(timer_event_);
    events_->OnConnectEvent(conn_id_, 2, error);
}

void QuicKivoClient::CloseSessionOnLoop() {
    if (!conn_ || closed_)
        return;
    ngtcp2_connection_close_error ccerr;
    ngtcp2_connection_close_error_default(&ccerr);
    static const char kReason[] = "Shutting down";
    // An application close, not a transport error: it tells the peer that the shutdown is
    // intended. The length leaves out the string's terminating zero.
    ngtcp2_connection_close_error_set_application_error(
        &ccerr, kShutdownCode, reinterpret_cast<const uint8_t*>(kReason), sizeof(kReason) - 1);
    CloseConnection(&ccerr, kQuicPeerGoingAway);
}

// A handshake or idle time-out ends the connection with no packet to the peer. Any other expiry,
// such as loss detection or a keep-alive, has only updated ngtcp2, and WritePackets must follow to
// send the result and re-arm the timer.
void QuicKivoClient::OnExpiry() {
    if (!conn_ || closed_)
        return;
    const int rv = ngtcp2_conn_handle_expiry(conn_, Now());
    if (rv == NGTCP2_ERR_HANDSHAKE_TIMEOUT) {
        Log(kError, "client -- Handshake timeout expired., cid: %llu",
            static_cast<unsigned long long>(conn_id_));
        Closed(kQuicHandshakeTimeout);
        return;
    }
    if (rv == NGTCP2_ERR_IDLE_CLOSE) {
        Closed(kQuicNetworkIdleTimeout);
        return;
    }
    if (rv != 0) {
        FailLibError(rv);
        return;
    }
    WritePackets();
}

// Must run after whatever may have moved ngtcp2's next deadline, or the timer fires at the old
// time. Adding a pending timer again replaces its deadline.
void QuicKivoClient::ScheduleTimer() {
    if (!timer_event_ || closed_)
        return;
    const uint64_t expiry = ngtcp2_conn_get_expiry(conn_);
    if (expiry == UINT64_MAX) {
        evtimer_del(timer_event_);
        return;
    }
    const uint64_t now = Now();
    // A deadline already past gives 0 instead of wrapping round, so the timer fires on the next
    // turn of the loop.
    const uint64_t delta = expiry > now ? expiry - now : 0;
    timeval wait;
    // 1500000000 ns becomes 1 s and 500000 us; a rest below one microsecond is cut off.
    wait.tv_sec = static_cast<time_t>(delta / NGTCP2_SECONDS);
    wait.tv_usec = static_cast<suseconds_t>((delta % NGTCP2_SECONDS) / 1000);
    evtimer_add(timer_event_, &wait);
}

// Builds and sends one packet per turn until ngtcp2 has nothing more to send or the turn limit is
// reached. Stream data is offered first; with none waiting, stream id -1 still lets
// acknowledgements, handshake data and retransmissions out.
void QuicKivoClient::WritePackets() {
    if (!conn_ || closed_)
        return;
    // The mark holds for one pass only, so each stream is tried again in the next.
    for (auto& entry : streams_)
        entry.second.blocked = false;
    uint8_t buffer[kMaxPacket];
    for (int turn = 0; turn < kMaxWritesPerTurn; ++turn) {
        int64_t stream_id = -1;
        Stream* stream = nullptr;
        ngtcp2_vec data{};
        // Takes the first stream with unsent bytes, so one stream is emptied or blocked before the
        // next is served.
        for (auto& entry : streams_) {
            Stream& candidate = entry.second;
            if (candidate.blocked || candidate.sent_offset >= candidate.end_offset)
                continue;
            // Finds the chunk holding the next unsent byte. With base_offset 100, chunks of 50 and
            // 80 bytes and sent_offset 170, the first chunk ends at 150, so the second is used
            // with 20 bytes skipped and 60 offered.
            uint64_t chunk_start = candidate.base_offset;
            for (const auto& chunk : candidate.chunks) {
                if (candidate.sent_offset < chunk_start + chunk->size()) {
                    const size_t skip = static_cast<size_t>(candidate.sent_offset - chunk_start);
                    data.base = reinterpret_cast<uint8_t*>(const_cast<char*>(chunk->data())) + skip;
                    data.len = chunk->size() - skip;
                    break;
                }
                chunk_start += chunk->size();
            }
            stream_id = entry.first;
            stream = &candidate;
            break;
        }
        ngtcp2_path_storage storage;
        ngtcp2_path_storage_zero(&storage);
        ngtcp2_pkt_info info{};
        ngtcp2_ssize taken = -1;
        const ngtcp2_ssize written = ngtcp2_conn_writev_stream(
            conn_, &storage.path, &info, buffer, sizeof(buffer), &taken,
            NGTCP2_WRITE_STREAM_FLAG_NONE, stream_id, stream ? &data : nullptr, stream ? 1 : 0,
            Now());
        if (written < 0) {
            // These errors concern this stream alone: its flow control credit is used up, or it
            // can no longer send. It is set aside and the other streams continue; any other error
            // ends the connection.
            if (stream && (written == NGTCP2_ERR_STREAM_DATA_BLOCKED ||
                           written == NGTCP2_ERR_STREAM_SHUT_WR ||
                           written == NGTCP2_ERR_STREAM_NOT_FOUND)) {
                stream->blocked = true;
                continue;
            }
            FailLibError(static_cast<int>(written));
            return;
        }
        // ngtcp2 may take only part of the chunk, and the next turn goes on from the new offset.
        // The bytes stay in the chunk for retransmission until OnAckedStreamData releases them.
        if (stream && taken > 0)
            stream->sent_offset += static_cast<uint64_t>(taken);
        // Zero means there is nothing to send or congestion control does not allow more now.
        if (written == 0)
            break;
        // A datagram that fails to go out counts as lost, and QUIC's loss recovery sends its
        // contents again, so an error here is at most logged.
        if (send(fd_, buffer, static_cast<size_t>(written), 0) < 0 && errno != EAGAIN &&
            errno != EWOULDBLOCK && errno != ECONNREFUSED)
            Log(kError, "writer -- send err: %s, cid: %llu", strerror(errno),
                static_cast<unsigned long long>(conn_id_));
    }
    ScheduleTimer();
}

// --- loop thread: streams -----------------------------------------------------

int QuicKivoClient::CreateStreamOnLoop(uint32_t* stream_id) {
    *stream_id = 0;
    // Checked again on the loop, because the connection may have closed while the command was
    // queued.
    if (!conn_ || closed_) {
        Log(kWarning, "client -- create stream failed: session not connect, cid:%llu",
            static_cast<unsigned long long>(conn_id_));
        return 1;
    }
    if (!handshake_done_) {
        Log(kWarning, "session -- Encryption not active so no outgoing stream created, cid: %llu",
            static_cast<unsigned long long>(conn_id_));
        return 2;
    }
    int64_t id = -1;
    const int rv = ngtcp2_conn_open_bidi_stream(conn_, &id, nullptr);
    // The peer's limit on open streams has been reached; a later call can succeed once the peer
    // raises it.
    if (rv == NGTCP2_ERR_STREAM_ID_BLOCKED) {
        Log(kWarning, "session -- Failed to create a new outgoing stream, Already %zu open, cid: %llu",
            streams_.size(), static_cast<unsigned long long>(conn_id_));
        return 3;
    }
    if (rv != 0)
        return 1;
    // Creates the empty map entry; without it SendOnLoop would drop data for this stream. Ids of
    // streams opened by a QUIC client run 0, 4, 8 and so on.
    streams_[id];
    *stream_id = static_cast<uint32_t>(id);
    Log(kInfo, "client -- create stream success, sid: %lld, cid: %llu", static_cast<long long>(id),
        static_cast<unsigned long long>(conn_id_));
    return 0;
}

// Only appends; the caller writes afterwards. Data for a stream that has closed in the meantime is
// dropped with a warning, although SendStreamData already returned 0.
void QuicKivoClient::SendOnLoop(uint32_t stream_id, std::string data) {
    auto it = streams_.find(stream_id);
    if (it == streams_.end() || !conn_ || closed_) {
        Log(kWarning, "session -- SendStreamData, stream not found: %u", stream_id);
        return;
    }
    Stream& stream = it->second;
    stream.end_offset += data.size();
    // ngtcp2 refers to the sent bytes until they are acknowledged, so they must not move. Each
    // chunk sits in its own heap string, whose address stays the same when the list grows or
    // shrinks.
    stream.chunks.push_back(std::make_unique<std::string>(std::move(data)));
}

void QuicKivoClient::CloseStreamOnLoop(uint32_t stream_id) {
    if (!conn_ || closed_ || !streams_.count(stream_id))
        return;
    // Ends both directions with application code 0. The map entry stays until ngtcp2 reports the
    // close and OnStreamClose erases it.
    ngtcp2_conn_shutdown_stream(conn_, stream_id, 0);
    WritePackets();
}

// Offers the bytes an earlier receive callback left behind. Nothing happens when the stream is
// gone or has no such bytes.
void QuicKivoClient::ResumeOnLoop(uint32_t stream_id) {
    auto it = streams_.find(stream_id);
    if (it == streams_.end() || it->second.unread.empty())
        return;
    const int taken = events_->OnStreamRecv(
        conn_id_, stream_id, reinterpret_cast<const uint8_t*>(it->second.unread.data()),
        static_cast<int>(it->second.unread.size()));
    // Looked up afresh so that no iterator is carried across the callback. Only the bytes taken
    // are removed: of 100 offered and 30 taken, 70 stay for the next offer.
    it = streams_.find(stream_id);
    if (it != streams_.end() && taken > 0)
        it->second.unread.erase(0, static_cast<size_t>(taken));
}

void QuicKivoClient::UpdateTimeouts(uint32_t ping_s, uint32_t idle_s) {
    Log(kInfo, "client -- UpdateTimeouts, ping: %u, idle: %u, cid:%llu", ping_s, idle_s,
        static_cast<unsigned long long>(conn_id_));
    config_.ping_interval_s = ping_s;
    config_.idle_timeout_s = idle_s;
    if (conn_ && !closed_) {
        ngtcp2_conn_set_keep_alive_timeout(conn_, ping_s * NGTCP2_SECONDS);
        // A new keep-alive interval can move the next deadline forward, so the timer has to be set
        // again.
        ScheduleTimer();
    }
}

int QuicKivoClient::OnRecvStreamData(ngtcp2_conn* conn,
                                     uint32_t,
                                     int64_t stream_id,
                                     uint64_t,
                                     const uint8_t* data,
                                     size_t datalen,
                                     void* user,
                                     void*) {
    auto* self = static_cast<QuicKivoClient*>(user);
    // ngtcp2 does not return flow control credit by itself; without these two calls the peer would
    // stall once its starting windows were used up.
    ngtcp2_conn_extend_max_stream_offset(conn, stream_id, datalen);
    ngtcp2_conn_extend_max_offset(conn, datalen);
    // An empty delivery, such as a bare end of stream, brings nothing to offer; the end is
    // reported by OnStreamClose.
    if (datalen == 0)
        return 0;
    // New bytes join those not yet taken, and the callback sees them as one run in stream order:
    // 40 left over and 60 new are offered as 100, and if 90 are taken, 10 remain.
    Stream& stream = self->streams_[stream_id];
    stream.unread.append(reinterpret_cast<const char*>(data), datalen);
    const int taken = self->events_->OnStreamRecv(
        self->conn_id_, static_cast<uint32_t>(stream_id),
        reinterpret_cast<const uint8_t*>(stream.unread.data()),
        static_cast<int>(stream.unread.size()));
    auto it = self->streams_.find(stream_id);
    if (it != self->streams_.end() && taken > 0)
        it->second.unread.erase(0, static_cast<size_t>(taken));
    return 0;
}

int QuicKivoClient::OnAckedStreamData(ngtcp2_conn*,
                                      int64_t stream_id,
                                      uint64_t offset,
                                      uint64_t datalen,
                                      void* user,
                                      void*) {
    auto* self = static_cast<QuicKivoClient*>(user);
    auto it = self->streams_.find(stream_id);
    if (it == self->streams_.end())
        return 0;
    Stream& stream = it->second;
    // Releases only chunks acknowledged to their end. With base_offset 0, chunks of 100 and 50
    // bytes and data acknowledged up to 120, the first is freed and base_offset becomes 100; the
    // second waits until 150.
    const uint64_t acked = offset + datalen;
    while (!stream.chunks.empty() && stream.base_offset + stream.chunks.front()->size() <= acked) {
        stream.base_offset += stream.chunks.front()->size();
        stream.chunks.pop_front();
    }
    return 0;
}

int QuicKivoClient::OnStreamClose(ngtcp2_conn*,
                                  uint32_t flags,
                                  int64_t stream_id,
                                  uint64_t app_error_code,
                                  void* user,
                                  void*) {
    auto* self = static_cast<QuicKivoClient*>(user);
    // Erased before the event, so unsent and unread bytes are gone when the callback runs and a
    // send from there finds no stream.
    self->streams_.erase(stream_id);
    // The code has a meaning only when the flag is set: a reset with code 7 reports 7, and a
    // normal end reports 0.
    const int error = (flags & NGTCP2_STREAM_CLOSE_FLAG_APP_ERROR_CODE_SET)
                          ? static_cast<int>(app_error_code)
                          : 0;
    Log(kInfo, "stream -- OnClose, sid: %lld, cid: %llu", static_cast<long long>(stream_id),
        static_cast<unsigned long long>(self->conn_id_));
    self->events_->OnStreamEvent(self->conn_id_, static_cast<uint32_t>(stream_id), 1, error);
    return 0;
}

int QuicKivoClient::OnStreamReset(ngtcp2_conn* conn,
                                  int64_t stream_id,
                                  uint64_t,
                                  uint64_t app_error_code,
                                  void*,
                                  void*) {
    // The peer gave up the stream: give up our side too, so it closes.
    ngtcp2_conn_shutdown_stream_write(conn, stream_id, app_error_code);
    return 0;
}

// Only records the fact and lets ngtcp2 finish the packet; OnReadable closes the connection once
// the read has returned.
int QuicKivoClient::OnRemoteStreamOpen(ngtcp2_conn*, int64_t, void* user) {
    // Every stream the client does not open itself is the peer's.
    static_cast<QuicKivoClient*>(user)->peer_stream_ = true;
    return 0;
}

// The peer has granted more credit, so the stream may be tried again. This arrives while a packet
// is being read, and the write at the end of OnReadable picks it up.
int QuicKivoClient::OnExtendMaxStreamData(ngtcp2_conn*, int64_t stream_id, uint64_t, void* user, void*) {
    auto* self = static_cast<QuicKivoClient*>(user);
    auto it = self->streams_.find(stream_id);
    if (it != self->streams_.end())
        it->second.blocked = false;
    return 0;
}

}  // namespace kivo_quic
