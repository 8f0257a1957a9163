// KIVO::CONNECTION::KivoNSTCPImpl: the name-service transport over TCP.
//
// A start connects (2000 ms at most, apart from the request's time-out),
// writes the request once connected and reads replies from a byte buffer
// until one complete packet settles the request. Reports of its own: 6100005
// connect failure, 6100006 connection closed, 7000003 write failure, 6100004
// time-out, 6100003 a redirect without a usable TCP address. Contract of
// use: ns_transport.h.
#pragma once

#include "base/socket/kivo_tcp_interfaces.h"
#include "base/timer/kivo_timer.h"
#include "connection/buffer/kivo_net_buffer.h"
#include "connection/nameservice/ns_transport.h"
#include "connection/nameservice/ns_transport_core.h"

namespace KIVO {
namespace CONNECTION {

class KivoNSTCPImpl : public KivoNSImpl,
                      public CKIVOITCPSocketSink,
                      public CKIVOITCPCnnSocketSink,
                      public CKIVOTimer {
  public:
    KivoNSTCPImpl(int kind, const KivoAppInfo& app);
    ~KivoNSTCPImpl() override;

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

    void OnConnected(bool success, CKIVOITCPCnnSocket* socket, bool closed) override;
    void OnRecv(CKIVOITCPSocket* socket) override;
    void OnSend(CKIVOITCPSocket* socket) override;
    void OnClose(CKIVOITCPSocket* socket) override;
    void OnTimer(unsigned int id) override;

  private:
    bool Started(bool begun);
    void DoConnectRequest();
    void DoSendRequest();
    bool DoSend();
    void DropConnecting();
    void DropConnected();

    KivoNSTransportCore core_;
    KivoNetBuffer buffer_;
    CKIVOITCPCnnSocket* connecting_ = nullptr;
    CKIVOITCPSocket* connected_ = nullptr;
};

}  // namespace CONNECTION
}  // namespace KIVO
