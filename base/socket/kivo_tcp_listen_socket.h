// A listening TCP socket on IPv4: reports each waiting connection to its sink,
// which accepts it. See kivo_tcp_interfaces.h.
#pragma once

#include "base/socket/kivo_fe_socket.h"
#include "base/socket/kivo_tcp_interfaces.h"

class KIVO_BASE_API CKIVOTCPListenSocket : public CKIVOITCPListenSocket, public CKIVOFESocketSink {
  public:
    static constexpr unsigned kNoTimeout = 0xFFFFFFFF;

    CKIVOTCPListenSocket();
    ~CKIVOTCPListenSocket() override;

    void SetSink(CKIVOITCPListenSocketSink* sink) override { m_sink = sink; }
    bool Listen(const char* ip,
                unsigned short port,
                unsigned acceptTimeoutMs,
                int backlog) override;
    bool GetLocalAddr(unsigned short* port) override;
    bool Attach(long long handle, unsigned acceptTimeoutMs) override;
    long long Accept() override;
    bool Close() override;

  private:
    bool SelectAccept();
    void OnRead() override;
    void OnWrite() override {}
    void OnClose() override;
    void OnTimeout() override;

    unsigned m_acceptTimeoutMs = kNoTimeout;
    long long m_handle = -1;
    CKIVOFESocket m_fe;
    CKIVOITCPListenSocketSink* m_sink = nullptr;
};
