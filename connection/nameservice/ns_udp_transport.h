// KIVO::CONNECTION::KivoNSUDPImpl: the name-service transport over UDP.
//
// A start sends the request as one datagram from a fresh dual-stack socket
// and takes each datagram that comes back as one packet; there is no retry,
// only a redirect sends again. Reports of its own: 6100004 time-out, 6100003
// a redirect without a usable UDP address. The starts of the kinds without
// extra input return false when the request cannot be encoded. Contract of
// use: ns_transport.h.
#pragma once

#include "base/socket/kivo_udp_interfaces.h"
#include "base/timer/kivo_timer.h"
#include "connection/nameservice/ns_transport.h"
#include "connection/nameservice/ns_transport_core.h"

namespace KIVO {
namespace CONNECTION {

class KivoNSUDPImpl : public KivoNSImpl, public CKIVOIUDPSocketSink, public CKIVOTimer {
  public:
    KivoNSUDPImpl(int kind, const KivoAppInfo& app);
    ~KivoNSUDPImpl() override;

    bool SetServerAddress(const std::string& ip, int family, int port) override;
    bool InitNameService(const std::string& request_id,
                         int timeout_ms,
                         const KivoNSInitRequestConfig& switches,
                         const KivoNSInitDelegate& delegate) override;
    bool DomainResolve(const std::string& request_id,
                       int timeout_ms,
                       const std::string& domain,
                       const KivoNSResolveDelegate& delegate) override;
    bool GetNetworkTraceConfig(const std::string& request_id,
                               int timeout_ms,
                               const KivoNSNetworkTraceDelegate& delegate) override;
    bool GetNtpServerConfig(const std::string& request_id,
                            int timeout_ms,
                            const KivoNSNtpDelegate& delegate) override;
    bool GetNetAgentAddressInfo(const std::string& request_id,
                                int timeout_ms,
                                const KivoNSNetAgentDelegate& delegate) override;
    bool GetKivoNSAddressInfo(const std::string& request_id,
                              int timeout_ms,
                              const KivoNSAddressDelegate& delegate) override;

    void OnCreate(bool success, unsigned short port, CKIVOIUDPSocket* socket) override;
    void OnRecv(const void* data,
                int length,
                const char* from_ip,
                unsigned short from_port,
                CKIVOIUDPSocket* socket) override;
    void OnTimer(unsigned int id) override;

  private:
    // Kinds with extra input report their start as begun; the others as
    // begun and sent.
    bool Started(bool begun);
    void LogSend() const;
    // The send step: false when the request could not be encoded.
    bool DoSendRequest();
    void DropSocket();

    KivoNSTransportCore core_;
    CKIVOIUDPSocket* socket_ = nullptr;
};

}  // namespace CONNECTION
}  // namespace KIVO
