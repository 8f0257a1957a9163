// The datagram socket object: a dual-stack, unbound, non-blocking socket whose
// datagrams are handed to the sink one at a time. See kivo_udp_interfaces.h.
#pragma once

#include "base/socket/kivo_fe_socket.h"
#include "base/socket/kivo_udp_interfaces.h"

class KIVO_BASE_API CKIVOUDPSocket : public CKIVOIUDPSocket, public CKIVOFESocketSink {
  public:
    static constexpr unsigned kRecvBufferSize = 10240;

    CKIVOUDPSocket();
    ~CKIVOUDPSocket() override;

    bool Create(int reserved, const char* localAddress, unsigned short port) override;
    void SetSink(CKIVOIUDPSocketSink* sink) override { m_sink = sink; }
    bool Attach(long long handle, int family) override;
    long long Detach() override;
    long long GetHandle() override { return m_handle; }
    int SendTo(const char* ip, unsigned short port, const void* data, int len) override;
    int SendToV6(const char* ip,
                 int ipFamily,
                 unsigned short port,
                 const void* data,
                 int len) override;
    int RecvFrom(void* buffer, int size, char* fromIp, unsigned short* fromPort) override;
    bool SetSendBufSize(int size) override;
    bool SetRecvBufSize(int size) override;
    bool GetLocalAddr(unsigned short* port) override;
    bool SelectEvent(int events, bool remove) override;
    bool Close() override;

  private:
    void OnRead() override;
    void OnWrite() override {}
    void OnClose() override {}
    void OnTimeout() override {}

    CKIVOIUDPSocketSink* m_sink = nullptr;
    long long m_handle = -1;
    CKIVOFESocket m_fe;
    unsigned char* m_recvBuffer = nullptr;
    unsigned m_recvBufferSize = kRecvBufferSize;
    int m_family = 2;
};
