// The QUIC front of the fake access hub; see quic_front_server.h.
#include <arpa/inet.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <netinet/in.h>
#include <ngtcp2/ngtcp2.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <ngtcp2/ngtcp2_crypto_gnutls.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "testing/quic_front/quic_front_server.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Terminates QUIC connections with ngtcp2 and GnuTLS on one UDP socket and exchanges their stream
// bytes with a core, either over a relay socket or through a callback. Run polls both sockets:
// datagrams go through OnDatagram into ngtcp2, whose callbacks relay or answer the bytes, while
// OnCore unpacks core messages into per-stream queues. Write turns those queues into packets.
// Front holds the connections under several shared references, and Drop releases them together.
// Open must succeed before Run or Serve, and apart from the atomic stop flag nothing is locked, so
// everything else belongs to the serving thread.
constexpr size_t kCidLength = 18;
constexpr size_t kMaxPacket = 1452;
constexpr uint8_t kOpen = 1, kData = 2, kEnd = 3, kClosed = 4, kReset = 5, kControl = 6, kReply = 7;
// QUIC runs on TLS 1.3 alone and forbids its middlebox compatibility mode, so both are fixed here
// rather than left to the GnuTLS defaults.
const char kPriority[] = "%DISABLE_TLS13_COMPAT_MODE:NORMAL:-VERS-ALL:+VERS-TLS1.3";

// Nanoseconds, the unit ngtcp2 uses for timestamps: 2 s and 5 ns give 2000000005. Expiry times are
// compared with this value, so every timestamp passed to ngtcp2 must come from this same monotonic
// clock.
uint64_t Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NGTCP2_SECONDS + static_cast<uint64_t>(now.tv_nsec);
}

// Outgoing bytes of one stream, kept until acknowledged. The counters are absolute stream offsets
// with base <= sent <= end: chunks cover base to end, and sent is where the next packet continues.
struct Stream {
    // ngtcp2 keeps pointers to stream data instead of copying it, so that lost packets can be sent
    // again. Each chunk therefore stays unmodified at its own heap address until Acked or
    // StreamClose frees it.
    std::deque<std::unique_ptr<std::string>> chunks;
    uint64_t base = 0;
    uint64_t sent = 0;
    uint64_t end = 0;
};

struct Front;

// One client. ngtcp2 and GnuTLS hold raw pointers to this object and to its ref member, so it must
// not be copied or moved once Accept has set it up; it lives behind a shared_ptr for that reason.
struct Connection {
    Front* front = nullptr;
    uint32_t id = 0;
    ngtcp2_conn* conn = nullptr;
    gnutls_session_t session = nullptr;
    ngtcp2_crypto_conn_ref ref{};
    sockaddr_storage remote{};
    socklen_t remote_len = 0;
    // Every connection ID issued for this client, so that Drop can remove each matching by_cid
    // entry.
    std::vector<std::string> cids;
    std::map<int64_t, Stream> streams;
    // Set only when stream data arrives from the client; -1 means none has yet. The reset command
    // acts on this stream.
    int64_t last_stream = -1;
    bool closed = false;

    // The ngtcp2 connection goes first because it refers to the TLS session. Both go before the
    // streams member is destroyed, so the queued bytes outlive the connection that points to them.
    ~Connection() {
        if (conn)
            ngtcp2_conn_del(conn);
        if (session)
            gnutls_deinit(session);
    }
};

// State of the whole server. A connection appears once in by_id, once per issued ID in by_cid, and
// in last while it is the newest accepted one.
struct Front {
    int udp = -1;
    int core = -1;
    sockaddr_storage local{};
    socklen_t local_len = 0;
    gnutls_certificate_credentials_t credentials = nullptr;
    std::string alpn = "kivo-hub";
    uint64_t stream_limit = 100;
    // While set, Send discards packets and OnDatagram ignores input, but timers keep running, so
    // to ngtcp2 it looks like a network that loses everything.
    bool silent = false;
    // Starts at 1, which leaves 0 for messages that concern no connection, such as kReply.
    uint32_t next_id = 1;
    std::map<std::string, std::shared_ptr<Connection>> by_cid;
    std::map<uint32_t, std::shared_ptr<Connection>> by_id;
    std::shared_ptr<Connection> last;
    std::string core_in;
    QuicFrontServer::Core inline_core;
    // Written by Stop from other threads as well as by relay failures. Nothing clears it, so a
    // server that has stopped returns from a later Run at once.
    std::atomic<bool> stopped{false};

    // Builds the 17-byte header, with kind at 0, connection at 1, stream at 5 and length at 13,
    // then appends the data. Connection 258 becomes the bytes 0, 0, 1, 2. Under Serve there is no
    // socket (core is -1) and the call does nothing.
    void Relay(uint8_t kind, uint32_t conn, uint64_t stream, const std::string& data) {
        if (core < 0)
            return;
        std::string out(17, '\0');
        out[0] = static_cast<char>(kind);
        for (int i = 0; i < 4; ++i)
            out[1 + i] = static_cast<char>(conn >> (24 - 8 * i));
        for (int i = 0; i < 8; ++i)
            out[5 + i] = static_cast<char>(stream >> (56 - 8 * i));
        const uint32_t length = static_cast<uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            out[13 + i] = static_cast<char>(length >> (24 - 8 * i));
        out += data;
        size_t done = 0;
        // send may take only part of the message, and the core could not find the next header
        // after a gap, so the loop continues until all of it is out. MSG_NOSIGNAL turns a vanished
        // core into an error here instead of a SIGPIPE that ends the process.
        while (done < out.size()) {
            const ssize_t sent = send(core, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) {
                stopped = true;
                return;
            }
            done += static_cast<size_t>(sent);
        }
    }

    void Send(Connection* c, const uint8_t* data, size_t length) {
        if (!silent)
            sendto(udp, data, length, 0, reinterpret_cast<sockaddr*>(&c->remote), c->remote_len);
    }

    void Write(Connection* c);
    // Takes the connection out of every lookup and reports it to the core at most once, guarded by
    // closed. The caller must hold its own shared_ptr: passing a reference to a map entry or to
    // last would leave c dangling once that entry is erased.
    void Drop(const std::shared_ptr<Connection>& c, bool tell) {
        if (tell && !c->closed)
            Relay(kClosed, c->id, 0, "");
        c->closed = true;
        for (const auto& cid : c->cids)
            by_cid.erase(cid);
        by_id.erase(c->id);
        if (last == c)
            last.reset();
    }
    // Sends an application close with the given code, then forgets the connection at once without
    // waiting for the client. The core gets kClosed even when it asked for the close itself.
    void Close(const std::shared_ptr<Connection>& c, uint64_t code) {
        ngtcp2_connection_close_error ccerr;
        ngtcp2_connection_close_error_default(&ccerr);
        ngtcp2_connection_close_error_set_application_error(&ccerr, code, nullptr, 0);
        uint8_t buffer[kMaxPacket];
        ngtcp2_path_storage ps;
        ngtcp2_path_storage_zero(&ps);
        ngtcp2_pkt_info pi{};
        const ngtcp2_ssize n = ngtcp2_conn_write_connection_close(c->conn, &ps.path, &pi, buffer,
                                                                  sizeof(buffer), &ccerr, Now());
        if (n > 0)
            Send(c.get(), buffer, static_cast<size_t>(n));
        Drop(c, true);
    }
    void OnDatagram(const uint8_t* data, size_t length, const sockaddr_storage& from, socklen_t from_len);
    void OnCore();
    void OnControl(const std::string& json);
    std::shared_ptr<Connection> Accept(const ngtcp2_pkt_hd& hd,
                                       const sockaddr_storage& from,
                                       socklen_t from_len);
    void OnExpiry();
};

std::shared_ptr<Connection> Find(Front* front, uint32_t id) {
    auto it = front->by_id.find(id);
    return it == front->by_id.end() ? nullptr : it->second;
}

// The GnuTLS session pointer leads to the ref, and the ngtcp2 TLS helpers call this to get from
// there back to the connection.
ngtcp2_conn* GetConn(ngtcp2_crypto_conn_ref* ref) {
    return static_cast<Connection*>(ref->user_data)->conn;
}

void Rand(uint8_t* dest, size_t length, const ngtcp2_rand_ctx*) {
    gnutls_rnd(GNUTLS_RND_RANDOM, dest, length);
}

// Called by ngtcp2 when it wants another ID for the client to address. The ID has to be in by_cid
// before the client uses it, or OnDatagram would take its packets for a new client's.
int NewCid(ngtcp2_conn*, ngtcp2_cid* cid, uint8_t* token, size_t length, void* user) {
    auto* c = static_cast<Connection*>(user);
    gnutls_rnd(GNUTLS_RND_RANDOM, cid->data, length);
    cid->datalen = length;
    gnutls_rnd(GNUTLS_RND_RANDOM, token, NGTCP2_STATELESS_RESET_TOKENLEN);
    const std::string key(reinterpret_cast<char*>(cid->data), length);
    c->cids.push_back(key);
    // by_cid needs a shared_ptr, but the callback gets only a raw pointer, so the owning one is
    // looked up by number.
    auto it = c->front->by_id.find(c->id);
    if (it != c->front->by_id.end())
        c->front->by_cid[key] = it->second;
    return 0;
}

int RecvStreamData(ngtcp2_conn* conn,
                   uint32_t flags,
                   int64_t stream_id,
                   uint64_t,
                   const uint8_t* data,
                   size_t length,
                   void* user,
                   void*) {
    auto* c = static_cast<Connection*>(user);
    // The bytes are handed on before this callback returns, so both windows are reopened at once
    // by the same amount. Without these calls the client would stall after using up its initial
    // credit.
    ngtcp2_conn_extend_max_stream_offset(conn, stream_id, length);
    ngtcp2_conn_extend_max_offset(conn, length);
    c->last_stream = stream_id;
    // Creates the entry on a client stream's first data. OnCore answers only on streams that have
    // one.
    Stream& stream = c->streams[stream_id];
    const std::string bytes(reinterpret_cast<const char*>(data), length);
    if (length > 0 && c->front->inline_core) {
        // Queued here, written by the Write that follows this datagram.
        std::string reply = c->front->inline_core(c->id, static_cast<uint64_t>(stream_id), bytes);
        if (!reply.empty()) {
            stream.end += reply.size();
            stream.chunks.push_back(std::make_unique<std::string>(std::move(reply)));
        }
    } else if (length > 0) {
        c->front->Relay(kData, c->id, static_cast<uint64_t>(stream_id), bytes);
    }
    // A FIN may come with the last bytes or alone with length 0; relaying it after the data keeps
    // the core's order right.
    if (flags & NGTCP2_STREAM_DATA_FLAG_FIN)
        c->front->Relay(kEnd, c->id, static_cast<uint64_t>(stream_id), "");
    return 0;
}

// Runs after GnuTLS has processed the client hello. An error returned here fails the handshake,
// which reaches OnDatagram as NGTCP2_ERR_CRYPTO and is answered with the matching TLS alert.
int RequireAlpn(gnutls_session_t session, unsigned, unsigned, unsigned, const gnutls_datum_t*) {
    gnutls_datum_t chosen;
    return gnutls_alpn_get_selected_protocol(session, &chosen) == 0 ? 0
                                                                    : GNUTLS_E_NO_APPLICATION_PROTOCOL;
}

// Both directions are finished and ngtcp2 no longer needs the bytes, so the queue can go. A stream
// whose FIN was already relayed produces a second kEnd here.
int StreamClose(ngtcp2_conn*, uint32_t, int64_t stream_id, uint64_t, void* user, void*) {
    auto* c = static_cast<Connection*>(user);
    c->streams.erase(stream_id);
    c->front->Relay(kEnd, c->id, static_cast<uint64_t>(stream_id), "");
    return 0;
}

// The client gave up its sending side. Shutting down this side with the same code lets the stream
// close fully, after which StreamClose tells the core.
int StreamReset(ngtcp2_conn* conn, int64_t stream_id, uint64_t, uint64_t code, void*, void*) {
    ngtcp2_conn_shutdown_stream_write(conn, stream_id, code);
    return 0;
}

int Acked(ngtcp2_conn*, int64_t stream_id, uint64_t offset, uint64_t length, void* user, void*) {
    auto* c = static_cast<Connection*>(user);
    auto it = c->streams.find(stream_id);
    if (it == c->streams.end())
        return 0;
    Stream& s = it->second;
    // Frees whole chunks only. With base 0, chunks of 10 and 20 bytes and an acknowledgement up to
    // offset 25, the first chunk goes and base becomes 10; the second ends at 30 and stays until
    // the rest is acknowledged.
    while (!s.chunks.empty() && s.base + s.chunks.front()->size() <= offset + length) {
        s.base += s.chunks.front()->size();
        s.chunks.pop_front();
    }
    return 0;
}

// Sends packets until ngtcp2 has nothing more to send or may not send now. It must follow anything
// that queues bytes or changes connection state, since ngtcp2 sends nothing by itself.
void Front::Write(Connection* c) {
    if (!c->conn || c->closed)
        return;
    uint8_t buffer[kMaxPacket];
    std::vector<int64_t> blocked;
    // The bound keeps one busy connection from holding the serving thread; what is left over goes
    // out on a later call.
    for (int turn = 0; turn < 256; ++turn) {
        int64_t stream_id = -1;
        Stream* stream = nullptr;
        ngtcp2_vec vec{};
        for (auto& entry : c->streams) {
            Stream& s = entry.second;
            bool is_blocked = false;
            for (int64_t id : blocked)
                is_blocked |= id == entry.first;
            if (is_blocked || s.sent >= s.end)
                continue;
            uint64_t start = s.base;
            // Finds the chunk that holds offset sent. With base 100, chunks of 10 and 20 bytes and
            // sent 115, the first ends at 110 and is passed over; the second starts there, so skip
            // is 5 and 15 bytes are offered.
            for (const auto& chunk : s.chunks) {
                if (s.sent < start + chunk->size()) {
                    const size_t skip = static_cast<size_t>(s.sent - start);
                    vec.base = reinterpret_cast<uint8_t*>(const_cast<char*>(chunk->data())) + skip;
                    vec.len = chunk->size() - skip;
                    break;
                }
                start += chunk->size();
            }
            stream_id = entry.first;
            stream = &s;
            break;
        }
        ngtcp2_path_storage ps;
        ngtcp2_path_storage_zero(&ps);
        ngtcp2_pkt_info pi{};
        // Stays -1 when a packet carries no stream data, hence the check before it is added to
        // sent.
        ngtcp2_ssize taken = -1;
        // With no stream to serve, stream_id is -1 and the call still writes acknowledgements,
        // handshake data and retransmissions. No FIN flag is ever passed, so this side ends a
        // stream only by shutting it down.
        const ngtcp2_ssize n =
            ngtcp2_conn_writev_stream(c->conn, &ps.path, &pi, buffer, sizeof(buffer), &taken,
                                      NGTCP2_WRITE_STREAM_FLAG_NONE, stream_id,
                                      stream ? &vec : nullptr, stream ? 1 : 0, Now());
        if (n < 0) {
            // An error with a stream, for example one out of flow-control credit, sets aside only
            // that stream for the rest of this call, so the others and the control frames still
            // get their turn. Without a stream the error concerns the connection, and writing
            // stops.
            if (stream) {
                blocked.push_back(stream_id);
                continue;
            }
            return;
        }
        if (stream && taken > 0)
            stream->sent += static_cast<uint64_t>(taken);
        if (n == 0)
            return;
        Send(c, buffer, static_cast<size_t>(n));
    }
}

// Creates the connection for a client's first packet and registers it only once the TLS session is
// attached. When ngtcp2 refuses, nothing has been registered and the caller gets null; only the
// number is used up.
std::shared_ptr<Connection> Front::Accept(const ngtcp2_pkt_hd& hd,
                                          const sockaddr_storage& from,
                                          socklen_t from_len) {
    auto c = std::make_shared<Connection>();
    c->front = this;
    c->id = next_id++;
    c->remote = from;
    c->remote_len = from_len;

    ngtcp2_cid scid;
    scid.datalen = kCidLength;
    gnutls_rnd(GNUTLS_RND_RANDOM, scid.data, scid.datalen);

    ngtcp2_callbacks callbacks{};
    callbacks.recv_client_initial = ngtcp2_crypto_recv_client_initial_cb;
    callbacks.recv_crypto_data = ngtcp2_crypto_recv_crypto_data_cb;
    callbacks.encrypt = ngtcp2_crypto_encrypt_cb;
    callbacks.decrypt = ngtcp2_crypto_decrypt_cb;
    callbacks.hp_mask = ngtcp2_crypto_hp_mask_cb;
    callbacks.update_key = ngtcp2_crypto_update_key_cb;
    callbacks.delete_crypto_aead_ctx = ngtcp2_crypto_delete_crypto_aead_ctx_cb;
    callbacks.delete_crypto_cipher_ctx = ngtcp2_crypto_delete_crypto_cipher_ctx_cb;
    callbacks.get_path_challenge_data = ngtcp2_crypto_get_path_challenge_data_cb;
    callbacks.version_negotiation = ngtcp2_crypto_version_negotiation_cb;
    callbacks.rand = Rand;
    callbacks.get_new_connection_id = NewCid;
    callbacks.recv_stream_data = RecvStreamData;
    callbacks.stream_close = StreamClose;
    callbacks.stream_reset = StreamReset;
    callbacks.acked_stream_data_offset = Acked;

    ngtcp2_settings settings;
    ngtcp2_settings_default(&settings);
    settings.initial_ts = Now();
    ngtcp2_transport_params params;
    ngtcp2_transport_params_default(&params);
    // Flow-control credit: 6 MiB per stream in either direction of opening, and 15 MiB for the
    // whole connection. RecvStreamData renews both as bytes arrive.
    params.initial_max_stream_data_bidi_local = 6291456;
    params.initial_max_stream_data_bidi_remote = 6291456;
    params.initial_max_data = 15728640;
    params.initial_max_streams_bidi = stream_limit;
    params.max_idle_timeout = 30 * NGTCP2_SECONDS;
    // The client compares this with the ID it put in its first packet and aborts the handshake if
    // they differ.
    params.original_dcid = hd.dcid;
    params.stateless_reset_token_present = 1;
    gnutls_rnd(GNUTLS_RND_RANDOM, params.stateless_reset_token, NGTCP2_STATELESS_RESET_TOKENLEN);

    ngtcp2_path path;
    path.local.addr = reinterpret_cast<ngtcp2_sockaddr*>(&local);
    path.local.addrlen = local_len;
    path.remote.addr = reinterpret_cast<ngtcp2_sockaddr*>(&c->remote);
    path.remote.addrlen = c->remote_len;
    path.user_data = nullptr;
    if (ngtcp2_conn_server_new(&c->conn, &hd.scid, &scid, &path, hd.version, &callbacks, &settings,
                               &params, nullptr, c.get()) != 0)
        return nullptr;
    gnutls_init(&c->session, GNUTLS_SERVER | GNUTLS_NO_END_OF_EARLY_DATA);
    gnutls_priority_set_direct(c->session, kPriority, nullptr);
    ngtcp2_crypto_gnutls_configure_server_session(c->session);
    gnutls_credentials_set(c->session, GNUTLS_CRD_CERTIFICATE, credentials);
    gnutls_datum_t protocol;
    protocol.data = reinterpret_cast<unsigned char*>(const_cast<char*>(alpn.data()));
    protocol.size = static_cast<unsigned>(alpn.size());
    gnutls_alpn_set_protocols(c->session, &protocol, 1, GNUTLS_ALPN_MANDATORY);
    // QUIC has no application without ALPN: a hello that names none is
    // refused as one that names another (no_application_protocol).
    gnutls_handshake_set_hook_function(c->session, GNUTLS_HANDSHAKE_CLIENT_HELLO, GNUTLS_HOOK_POST,
                                       &RequireAlpn);
    c->ref.get_conn = GetConn;
    c->ref.user_data = c.get();
    // The ngtcp2 GnuTLS helpers expect exactly an ngtcp2_crypto_conn_ref behind the session
    // pointer, not the Connection itself.
    gnutls_session_set_ptr(c->session, &c->ref);
    ngtcp2_conn_set_tls_native_handle(c->conn, c->session);

    const std::string key(reinterpret_cast<char*>(scid.data), scid.datalen);
    c->cids.push_back(key);
    by_cid[key] = c;
    by_id[c->id] = c;
    last = c;
    Relay(kOpen, c->id, 0, "");
    return c;
}

// Routes one datagram to its connection, or accepts a new one, and then lets Write send whatever
// the packet caused: acknowledgements, handshake data and replies queued by the inline core.
void Front::OnDatagram(const uint8_t* data,
                       size_t length,
                       const sockaddr_storage& from,
                       socklen_t from_len) {
    if (silent)
        return;
    ngtcp2_version_cid vc;
    // Short-header packets do not state the length of their ID, so it has to be supplied. This
    // works only because every ID issued here has kCidLength bytes.
    if (ngtcp2_pkt_decode_version_cid(&vc, data, length, kCidLength) != 0)
        return;
    std::shared_ptr<Connection> c;
    auto it = by_cid.find(std::string(reinterpret_cast<const char*>(vc.dcid), vc.dcidlen));
    if (it != by_cid.end()) {
        c = it->second;
    } else {
        ngtcp2_pkt_hd hd;
        // An unknown ID counts as a new client only if the packet can open a connection; late
        // packets for a dropped connection end here.
        if (ngtcp2_accept(&hd, data, length) != 0)
            return;
        c = Accept(hd, from, from_len);
        if (!c)
            return;
    }
    ngtcp2_path path;
    path.local.addr = reinterpret_cast<ngtcp2_sockaddr*>(&local);
    path.local.addrlen = local_len;
    path.remote.addr = reinterpret_cast<ngtcp2_sockaddr*>(const_cast<sockaddr_storage*>(&from));
    path.remote.addrlen = from_len;
    path.user_data = nullptr;
    ngtcp2_pkt_info pi{};
    const int rv = ngtcp2_conn_read_pkt(c->conn, &path, &pi, data, length, Now());
    // The client has closed the connection. QUIC allows no further packets in this state, so it is
    // dropped without a reply.
    if (rv == NGTCP2_ERR_DRAINING) {
        Drop(c, true);
        return;
    }
    if (rv != 0) {
        ngtcp2_connection_close_error ccerr;
        ngtcp2_connection_close_error_default(&ccerr);
        // A TLS failure carries its own alert, which tells the client the real cause; other errors
        // are translated from the library code.
        if (rv == NGTCP2_ERR_CRYPTO)
            ngtcp2_connection_close_error_set_transport_error_tls_alert(
                &ccerr, ngtcp2_conn_get_tls_alert(c->conn), nullptr, 0);
        else
            ngtcp2_connection_close_error_set_transport_error_liberr(&ccerr, rv, nullptr, 0);
        uint8_t buffer[kMaxPacket];
        ngtcp2_path_storage ps;
        ngtcp2_path_storage_zero(&ps);
        const ngtcp2_ssize n = ngtcp2_conn_write_connection_close(c->conn, &ps.path, &pi, buffer,
                                                                  sizeof(buffer), &ccerr, Now());
        if (n > 0)
            Send(c.get(), buffer, static_cast<size_t>(n));
        Drop(c, true);
        return;
    }
    Write(c.get());
}

void Front::OnExpiry() {
    // Drop erases from by_id, which would invalidate an iterator over it. The copies also keep
    // each connection alive until its turn is over.
    std::vector<std::shared_ptr<Connection>> all;
    for (const auto& entry : by_id)
        all.push_back(entry.second);
    const uint64_t now = Now();
    for (const auto& c : all) {
        if (ngtcp2_conn_get_expiry(c->conn) > now)
            continue;
        // Failure means that the connection has timed out, for example by idling, so it is dropped
        // without a closing packet. Otherwise Write sends the retransmissions or probes that the
        // timer called for.
        if (ngtcp2_conn_handle_expiry(c->conn, now) != 0) {
            Drop(c, true);
            continue;
        }
        Write(c.get());
    }
}

// Finds the first quoted key, skips to the value after its colon and reads up to a comma, brace or
// quote. From {"op": "reset", "code": 9}, op gives reset and code gives 9; a missing key gives an
// empty string. It handles flat commands only, without nesting or escapes.
std::string JsonText(const std::string& json, const char* key) {
    const std::string quoted = std::string("\"") + key + "\"";
    size_t at = json.find(quoted);
    if (at == std::string::npos)
        return "";
    at = json.find(':', at);
    if (at == std::string::npos)
        return "";
    ++at;
    while (at < json.size() && (json[at] == ' ' || json[at] == '"'))
        ++at;
    size_t end = at;
    while (end < json.size() && json[end] != ',' && json[end] != '}' && json[end] != '"')
        ++end;
    return json.substr(at, end - at);
}

// The fallback applies only when the key is missing; text that does not start with a number reads
// as 0.
uint64_t JsonNumber(const std::string& json, const char* key, uint64_t fallback) {
    const std::string text = JsonText(json, key);
    return text.empty() ? fallback : std::strtoull(text.c_str(), nullptr, 10);
}

// Carries out one command and answers it with one kReply. The reply is sent last, so a kClosed
// caused by the command reaches the core before it.
void Front::OnControl(const std::string& json) {
    const std::string op = JsonText(json, "op");
    std::string reply = "{\"ok\": true}";
    if (op == "limit") {
        stream_limit = JsonNumber(json, "streams", 0);
    } else if (op == "silence") {
        silent = JsonText(json, "on") == "true";
    } else if (op == "reset" || op == "close" || op == "own_stream") {
        // A copy, not a reference: Close goes through Drop, which resets last.
        std::shared_ptr<Connection> c = last;
        if (!c) {
            reply = "{\"ok\": false, \"error\": \"no connection\"}";
        } else if (op == "reset") {
            if (c->last_stream < 0) {
                reply = "{\"ok\": false, \"error\": \"no stream\"}";
            } else {
                ngtcp2_conn_shutdown_stream(c->conn, c->last_stream, JsonNumber(json, "code", 7));
                Write(c.get());
            }
        } else if (op == "close") {
            Close(c, JsonNumber(json, "code", 0));
        } else {
            int64_t id = -1;
            if (ngtcp2_conn_open_bidi_stream(c->conn, &id, nullptr) != 0) {
                reply = "{\"ok\": false, \"error\": \"stream refused\"}";
            } else {
                // The stream is new, so its offsets start at 0 and end is simply the size of the
                // greeting, 18 bytes. The entry also lets the core send more on this stream.
                Stream& s = c->streams[id];
                s.chunks.push_back(std::make_unique<std::string>("hello from the hub"));
                s.end = s.chunks.back()->size();
                Write(c.get());
            }
        }
    }
    Relay(kReply, 0, 0, reply);
}

// Reads once and handles every complete message received so far. A read may end inside a message,
// so the remainder waits in core_in: a message with 5 data bytes needs 22, and with 20 there it
// stays until the next read.
void Front::OnCore() {
    char chunk[65536];
    const ssize_t got = recv(core, chunk, sizeof(chunk), 0);
    if (got <= 0) {
        stopped = true;
        return;
    }
    core_in.append(chunk, static_cast<size_t>(got));
    while (core_in.size() >= 17) {
        const uint8_t* head = reinterpret_cast<const uint8_t*>(core_in.data());
        uint32_t conn = 0;
        for (int i = 0; i < 4; ++i)
            conn = (conn << 8) | head[1 + i];
        uint64_t stream = 0;
        for (int i = 0; i < 8; ++i)
            stream = (stream << 8) | head[5 + i];
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length = (length << 8) | head[13 + i];
        if (core_in.size() < 17 + length)
            return;
        const uint8_t kind = head[0];
        // The data is copied out and the message removed before anything acts on it, so each path
        // below can simply continue with the next one.
        const std::string data = core_in.substr(17, length);
        core_in.erase(0, 17 + length);
        if (kind == kControl) {
            OnControl(data);
            continue;
        }
        std::shared_ptr<Connection> c = Find(this, conn);
        // The connection may have closed while the core's message was on its way, so an unknown
        // number is skipped and not treated as an error. The same goes for streams below.
        if (!c)
            continue;
        if (kind == kData) {
            auto it = c->streams.find(static_cast<int64_t>(stream));
            if (it == c->streams.end())
                continue;
            it->second.chunks.push_back(std::make_unique<std::string>(data));
            it->second.end += data.size();
            Write(c.get());
        } else if (kind == kReset) {
            ngtcp2_conn_shutdown_stream(c->conn, static_cast<int64_t>(stream), 7);
            Write(c.get());
        } else if (kind == kClosed) {
            Close(c, 0);
        }
    }
}

}  // namespace

struct QuicFrontServer::State {
    Front front;
};

QuicFrontServer::QuicFrontServer() : state_(new State) {}

// The connections go first, because their TLS sessions still refer to the credentials freed after
// them. The relay socket is not closed here; it stays with the caller of Run.
QuicFrontServer::~QuicFrontServer() {
    Front& front = state_->front;
    front.by_cid.clear();
    front.by_id.clear();
    front.last.reset();
    if (front.credentials)
        gnutls_certificate_free_credentials(front.credentials);
    if (front.udp >= 0)
        close(front.udp);
}

bool QuicFrontServer::Open(const QuicFrontOptions& options) {
    Front& front = state_->front;
    front.alpn = options.alpn;
    front.stream_limit = options.stream_limit;
    gnutls_global_init();
    gnutls_certificate_allocate_credentials(&front.credentials);
    if (gnutls_certificate_set_x509_key_file(front.credentials, options.cert.c_str(),
                                             options.key.c_str(), GNUTLS_X509_FMT_PEM) != 0) {
        fprintf(stderr, "quic_front: cannot load %s\n", options.cert.c_str());
        return false;
    }
    front.udp = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in bind_to{};
    bind_to.sin_family = AF_INET;
    bind_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(front.udp, reinterpret_cast<sockaddr*>(&bind_to), sizeof(bind_to)) != 0)
        return false;
    // The socket was bound to port 0, so the kernel picked the port. Reading the address back
    // gives port() its answer and ngtcp2 the local end of each path.
    front.local_len = sizeof(front.local);
    getsockname(front.udp, reinterpret_cast<sockaddr*>(&front.local), &front.local_len);
    return true;
}

int QuicFrontServer::port() const {
    return ntohs(reinterpret_cast<const sockaddr_in*>(&state_->front.local)->sin_port);
}

void QuicFrontServer::Stop() {
    state_->front.stopped = true;
}

// Stream bytes go to the callback instead of a relay socket. With -1 as the relay, Relay does
// nothing and poll ignores the entry, so OnCore never runs.
void QuicFrontServer::Serve(Core core) {
    state_->front.inline_core = std::move(core);
    Run(-1);
}

void QuicFrontServer::Run(int relay_fd) {
    Front& front = state_->front;
    front.core = relay_fd;
    // Stop() is noticed within this many ms.
    constexpr int kStopCheckMs = 100;
    while (!front.stopped) {
        // The earliest timer of all connections limits the wait. The division rounds down, so 1 is
        // added to avoid waking just before the deadline: 2.5 ms left gives a timeout of 3.
        uint64_t next = UINT64_MAX;
        for (const auto& entry : front.by_id)
            next = std::min<uint64_t>(next, ngtcp2_conn_get_expiry(entry.second->conn));
        const uint64_t now = Now();
        int timeout = kStopCheckMs;
        if (next != UINT64_MAX && next <= now)
            timeout = 0;
        else if (next != UINT64_MAX)
            timeout = std::min<int>(kStopCheckMs,
                                    static_cast<int>((next - now) / NGTCP2_MILLISECONDS) + 1);
        pollfd fds[2] = {{front.udp, POLLIN, 0}, {front.core, POLLIN, 0}};
        poll(fds, 2, timeout);
        // Any event counts, not just POLLIN, so that a hang-up or error also reaches recv, which
        // then ends the loop.
        if (fds[1].revents)
            front.OnCore();
        if (fds[0].revents & POLLIN) {
            // Drains the non-blocking socket until it is empty, but at most 64 datagrams per turn,
            // so that heavy traffic cannot hold up the timers and the core's messages.
            for (int i = 0; i < 64 && !front.stopped; ++i) {
                uint8_t buffer[65536];
                sockaddr_storage from{};
                socklen_t from_len = sizeof(from);
                const ssize_t got = recvfrom(front.udp, buffer, sizeof(buffer), 0,
                                             reinterpret_cast<sockaddr*>(&from), &from_len);
                if (got <= 0)
                    break;
                front.OnDatagram(buffer, static_cast<size_t>(got), from, from_len);
            }
        }
        front.OnExpiry();
    }
}
