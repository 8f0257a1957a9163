// The ICMP echo socket object over the unprivileged ICMP datagram socket: it
// sends echo requests and reports each reply's source to its sink. See
// kivo_udp_interfaces.h.
#pragma once

#include "base/socket/kivo_fe_socket.h"
#include "base/socket/kivo_udp_interfaces.h"

class KIVO_BASE_API CKIVOUDPSocketICMP : public CKIVOIUDPSocketICMP, public CKIVOFESocketSink {
  public:
    CKIVOUDPSocketICMP();
    ~CKIVOUDPSocketICMP() override;

    bool Create(const char* address, int family) override;
    void SetSink(CKIVOIUDPSocketICMPSink* sink) override { m_sink = sink; }
    int SendEcho(const char* host, unsigned short port, int payloadLen) override;
    bool SetTTL(int ttl) override;
    bool Close() override;

  private:
    void OnRead() override;
    void OnWrite() override {}
    void OnClose() override {}
    void OnTimeout() override {}

    long long m_handle = -1;
    CKIVOFESocket m_fe;
    CKIVOIUDPSocketICMPSink* m_sink = nullptr;
    int m_family = 2;
    int m_sequence = 0;
};
