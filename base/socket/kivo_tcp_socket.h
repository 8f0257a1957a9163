// A connected TCP socket: takes over a connected handle and reports readable,
// writable (after each Send) and closed to its sink. See kivo_tcp_interfaces.h.
#pragma once

#include "base/socket/kivo_fe_socket.h"
#include "base/socket/kivo_tcp_interfaces.h"

class KIVO_BASE_API CKIVOTCPSocket : public CKIVOFESocketSink, public CKIVOITCPSocket {
  public:
    CKIVOTCPSocket();
    ~CKIVOTCPSocket() override;

    void SetSink(CKIVOITCPSocketSink* sink) override { m_sink = sink; }
    bool Attach(long long handle) override;
    long long Detach() override;
    long long GetHandle() override { return m_handle; }
    int Send(const void* data, int len) override;
    int Recv(void* buffer, int size) override;
    int GetUnreadDataLen() override;
    bool SetSendBufSize(int size) override;
    bool GetSendBufSize(int* size) override;
    bool SetRecvBufSize(int size) override;
    bool GetRecvBufSize(int* size) override;
    bool SetNoDelay(bool on) override;
    bool GetLocalAddr(unsigned short* port) override;
    bool GetRemoteAddr(unsigned short* port) override;
    bool SelectEvent(int events, bool remove) override;
    bool Close() override;

  private:
    void OnRead() override;
    void OnWrite() override;
    void OnClose() override;
    void OnTimeout() override {}

    CKIVOFESocket m_fe;
    long long m_handle = -1;
    CKIVOITCPSocketSink* m_sink = nullptr;
};

// The port of the local or peer address of a handle.
bool KivoSocketPort(long long handle, bool peer, unsigned short* port);
