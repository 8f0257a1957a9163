// What the TCP and UDP name-service transports share: the request's state
// (kind, identity, server address, request ID, timer ID, extra input and the
// six delegate slots), the checks of a start operation, the request packet of
// the kind, and the reading of one complete reply packet, redirects included.
//
// Owned by one transport, which passes itself as the timer owner; used on
// that transport's task thread only. A delegate is called at most once:
// its slot is emptied before the call, every timer is cancelled before it,
// and nothing of the core is touched after it (the owner may delete the
// transport, and with it the core, inside the call).
#pragma once

#include <cstdint>
#include <string>

#include "connection/nameservice/ns_transport.h"

class CKIVOTimer;

namespace KIVO {
namespace CONNECTION {

// The family of an address text: 30 for one with a colon, else 2.
int KivoNSAddressFamily(const std::string& ip);

class KivoNSTransportCore {
  public:
    enum class Outcome {
        kIgnored,     // nothing happened; the request goes on
        kReported,    // the delegate was called: touch nothing of the transport
        kRedirected,  // the server address changed: send the request again
    };

    KivoNSTransportCore(int kind,
                        const KivoAppInfo& app,
                        int protocol,
                        CKIVOTimer* timer);
    KivoNSTransportCore(const KivoNSTransportCore&) = delete;
    KivoNSTransportCore& operator=(const KivoNSTransportCore&) = delete;

    int kind() const { return kind_; }
    // "KivoNSTCP" / "KivoNSUDP" and "KivoNSTCPImpl" / "KivoNSUDPImpl".
    const char* tag() const;
    const char* name() const;

    bool SetServerAddress(const std::string& ip, int family, int port);
    const std::string& ip() const { return ip_; }
    int family() const { return family_; }
    int port() const { return port_; }

    // A start operation's checks and storing, up to the armed time-out;
    // false (logged, nothing stored or armed) when the start is refused.
    bool BeginInit(const std::string& request_id,
                   int timeout_ms,
                   const KivoNSInitRequestConfig& switches,
                   const KivoNSInitDelegate& delegate);
    bool BeginResolve(const std::string& request_id,
                      int timeout_ms,
                      const std::string& domain,
                      const KivoNSResolveDelegate& delegate);
    bool BeginNetworkTrace(const std::string& request_id,
                           int timeout_ms,
                           const KivoNSNetworkTraceDelegate& delegate);
    bool BeginNtp(const std::string& request_id, int timeout_ms, const KivoNSNtpDelegate& delegate);
    bool BeginNetAgent(const std::string& request_id,
                       int timeout_ms,
                       const KivoNSNetAgentDelegate& delegate);
    bool BeginAddress(const std::string& request_id,
                      int timeout_ms,
                      const KivoNSAddressDelegate& delegate);

    // The running request's timer: 10001 (TCP) or 10000 (UDP) plus its
    // sequence number.
    unsigned int timer_id() const { return timer_base_ + seq_; }
    // The name of the kind's start operation and of its send step.
    const char* start_name() const;
    const char* send_name() const;

    // The request packet of the kind; "" (logged) when it cannot be encoded.
    std::string BuildRequest() const;

    // One complete packet: a reply of the kind, a redirect, or anything else
    // (ignored). A redirect to a usable address of the transport's protocol
    // re-targets the core and asks for a new send.
    Outcome HandlePacket(const std::string& packet);

    // Cancels every timer, then tells the delegate `code` with the codec's
    // text for it (when the delegate is still set).
    void ReportRequestError(uint32_t code);

  private:
    bool Accept(int kind, const std::string& request_id, bool has_delegate) const;
    void Arm(const std::string& request_id, int timeout_ms);
    template <class Delegate>
    bool Begin(int kind,
               const std::string& request_id,
               int timeout_ms,
               Delegate* slot,
               const Delegate& delegate);
    template <class Result>
    Outcome Reply(KivoNSDelegate<Result>* slot,
                  void (*decode)(const std::string&, std::string*, Result*),
                  const std::string& packet,
                  const char* handler);
    template <class Result>
    void Deliver(KivoNSDelegate<Result>* slot, const std::shared_ptr<Result>& result);
    template <class Result>
    void Fail(KivoNSDelegate<Result>* slot, uint32_t code, const std::string& message);
    void Report(uint32_t code, const std::string& message);
    Outcome Redirect(const std::string& packet);
    bool HasDelegate() const;

    const int kind_;
    const KivoAppInfo app_;
    const int protocol_;
    const unsigned int timer_base_;
    CKIVOTimer* const timer_;

    std::string ip_;
    int family_ = 0;
    int port_ = 0;
    uint32_t seq_ = 0;
    std::string request_id_;
    KivoNSInitRequestConfig switches_;
    std::string domain_;

    KivoNSInitDelegate init_;
    KivoNSResolveDelegate resolve_;
    KivoNSNetworkTraceDelegate trace_;
    KivoNSNtpDelegate ntp_;
    KivoNSNetAgentDelegate agent_;
    KivoNSAddressDelegate address_;
};

}  // namespace CONNECTION
}  // namespace KIVO
