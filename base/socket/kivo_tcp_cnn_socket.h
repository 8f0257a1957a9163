// A connecting TCP socket: one non-blocking connect over a dual-stack socket
// with a time-out, its outcome reported once to the sink. See
// kivo_tcp_interfaces.h.
#pragma once

#include "base/socket/kivo_fe_socket.h"
#include "base/socket/kivo_tcp_interfaces.h"
#include "base/string/kivo_strutf8.h"

class KIVO_BASE_API CKIVOTCPCnnSocket : public CKIVOFESocketSink, public CKIVOITCPCnnSocket {
  public:
    CKIVOTCPCnnSocket();
    ~CKIVOTCPCnnSocket() override;

    void SetBindAddress(const char* ip, int port) override;
    void SetSink(CKIVOITCPCnnSocketSink* sink) override { m_sink = sink; }
    bool Connect(const char* host, int port, unsigned timeoutMs) override;
    long long DetachHandle() override { return m_fe.DetachHandle(); }

  private:
    void OnRead() override {}
    void OnWrite() override;
    void OnClose() override;
    void OnTimeout() override;

    kivo::strutf8 m_bindAddress;
    int m_bindPort = 0;
    CKIVOFESocket m_fe;
    CKIVOITCPCnnSocketSink* m_sink = nullptr;
};
