// A QUIC server (ngtcp2, GnuTLS, TLS 1.3) on a loopback UDP port: the QUIC
// front of the fake access hub. It relays every stream to the hub's core
// over one socket and never parses link frames. Relay messages, both ways:
// kind (1 byte), connection (32-bit), stream (64-bit), length (32-bit),
// bytes; big-endian. To the core: 1 connection opened, 2 stream bytes,
// 3 stream ended by the client, 4 connection closed, 7 reply to a control
// command. From the core: 2 bytes for a stream, 5 reset a stream, 4 close the
// connection, 6 a control command (JSON):
//   {"op": "limit", "streams": N}   peer stream limit of later connections
//   {"op": "reset", "code": N}      resets the last stream the client used
//                                   with code N (7 when left out)
//   {"op": "close", "code": N}      closes the last connection with code N
//   {"op": "silence", "on": true}   drops every datagram, sends nothing
//   {"op": "own_stream"}            opens a stream of its own and sends on it
//
// In-process users may give a core to Serve instead: it runs on the serving
// thread, so a reply leaves in the same turn as the request that asked for it
// (no hop to another thread and back).
//
// Threads: Open and Run (or Serve) on one thread; Stop from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct QuicFrontOptions {
    std::string cert;  // PEM files of the server's certificate and key
    std::string key;
    std::string alpn = "kivo-hub";
    uint64_t stream_limit = 100;
};

class QuicFrontServer {
  public:
    QuicFrontServer();
    ~QuicFrontServer();
    QuicFrontServer(const QuicFrontServer&) = delete;
    QuicFrontServer& operator=(const QuicFrontServer&) = delete;

    // Loads the certificate and binds the UDP port; false when either fails.
    bool Open(const QuicFrontOptions& options);
    int port() const;
    // Serves until the relay socket ends or Stop is called.
    void Run(int relay_fd);
    // The bytes to send back on a stream for bytes a client sent on it
    // (empty: nothing yet).
    using Core = std::function<std::string(uint32_t connection, uint64_t stream,
                                           const std::string& bytes)>;
    // Serves with `core` answering stream bytes on this thread, until Stop.
    void Serve(Core core);
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};
