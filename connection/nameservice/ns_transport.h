// One attempt of a name-service request on one server address, over TCP or
// UDP, on a thread of its own.
//
// The transport sends the packet that `encode` builds, reads replies until
// one of `reply_type` decodes with the request's own ID (or a service error),
// follows redirects to an address of its own protocol, and calls `done` once
// from its thread with the decoded record or an error record. The time-out
// covers the whole attempt, redirects included; a TCP connect also gives up
// after 2000 ms. Deleting the transport stops it and waits for its thread;
// `done` is not called after the destructor has begun.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {

// What a transport needs to know of its request kind.
struct NSTransportKind {
    uint16_t reply_type = 0;
    // Builds the request packet for a request ID; "" when it cannot.
    std::function<std::string(const std::string& request_id)> encode;
    // Decodes a reply packet into a fresh record: sets *error and *echoed_id.
    std::function<
        std::shared_ptr<void>(const std::string& packet, uint32_t* error, std::string* echoed_id)>
        decode;
    // A fresh record carrying a code and a message.
    std::function<std::shared_ptr<void>(uint32_t code, const std::string& message)> make_error;
};

class NSTransport {
  public:
    using Done = std::function<void(uint32_t error, const std::shared_ptr<void>& result)>;

    NSTransport(const NameServerAddressInfo& server, NSTransportKind kind);
    ~NSTransport();
    NSTransport(const NSTransport&) = delete;
    NSTransport& operator=(const NSTransport&) = delete;

    // Starts the attempt; false (and nothing runs) for an empty ID or done.
    bool Start(const std::string& request_id, int timeout_ms, const Done& done);
    // Asks the thread to stop without waiting for it; `done` is not called
    // after Cancel returns.
    void Cancel();

  private:
    void Run();
    // One exchange with the current server; returns true when finished
    // (reported or cancelled), false to go on with a redirected server.
    bool Exchange(int64_t deadline_ms);
    bool HandlePacket(const std::string& packet, bool* redirected);
    void Report(uint32_t error, const std::shared_ptr<void>& result);
    void ReportCode(uint32_t code);

    NameServerAddressInfo server_;
    NSTransportKind kind_;
    std::string request_id_;
    int timeout_ms_ = 0;
    Done done_;
    std::atomic<bool> cancelled_{false};
    std::mutex report_mutex_;
    bool reported_ = false;
    std::thread thread_;
};

}  // namespace CONNECTION
}  // namespace KIVO
