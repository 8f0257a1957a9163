// The framed TCP socket: reads whole packets whose length a caller's function
// derives from a fixed-size head and hands each to the sink in one call;
// takes whole packets for sending and keeps the unsent rest of one packet
// until the socket can take it. See kivo_combine_interfaces.h.
//
// The receive path runs on the I/O task and takes no lock. With a lock (the
// multi-thread variant) the pending-send state is guarded in Send and in the
// writable handler.
#pragma once

#include "base/socket/kivo_combine_interfaces.h"
#include "base/socket/kivo_tcp_socket.h"
#include "base/thread/kivo_lock.h"

class KIVO_BASE_API CKIVOCombineTCPSocket : public CKIVOICombineTCPSocket,
                                            public CKIVOITCPSocketSink {
  public:
    explicit CKIVOCombineTCPSocket(bool withLock);
    ~CKIVOCombineTCPSocket() override;

    void SetSink(CKIVOICombineTCPSocketSink* sink) override { m_sink = sink; }
    bool SetPacketInfo(unsigned headLen, KIVOGetPacketLenFun fun, unsigned maxPacketSize) override;
    bool Attach(long long handle) override;
    long long Detach() override { return m_socket.Detach(); }
    unsigned Send(const void* packet, unsigned len) override;
    int GetUnreadDataLen() override { return m_socket.GetUnreadDataLen(); }
    bool SetSendBufSize(int size) override { return m_socket.SetSendBufSize(size); }
    bool SetRecvBufSize(int size) override { return m_socket.SetRecvBufSize(size); }
    bool SetNoDelay(bool on) override { return m_socket.SetNoDelay(on); }
    bool GetLocalAddr(unsigned short* port) override { return m_socket.GetLocalAddr(port); }
    bool GetRemoteAddr(unsigned short* port) override { return m_socket.GetRemoteAddr(port); }
    bool SelectEvent(int events, bool remove) override {
        return m_socket.SelectEvent(events, remove);
    }
    bool Close() override { return m_socket.Close(); }

    unsigned MaxRecvPacketSize() const { return m_uMaxRecvPacketSize; }
    unsigned MaxSendPacketSize() const { return m_uMaxSendPacketSize; }

  private:
    class SendGuard;

    void OnRecv(CKIVOITCPSocket* socket) override;
    void OnSend(CKIVOITCPSocket* socket) override;
    void OnClose(CKIVOITCPSocket* socket) override;

    bool ReadHead();
    bool GrowRecvBuffer(unsigned total);
    void FailFraming();
    void RaiseSocketBuffer(bool send, unsigned size);
    void SendPending();

    KIVOGetPacketLenFun m_pgetpklenfun = nullptr;
    CKIVOICombineTCPSocketSink* m_sink = nullptr;
    unsigned m_uMaxSendPacketSize = 0;
    unsigned m_uMaxRecvPacketSize = 0;
    unsigned m_uPacketHeadLen = 0;
    unsigned char* m_recvBuffer = nullptr;
    unsigned m_recvLen = 0;
    unsigned m_uRecvPacketTotalLen = 0;
    kivolock_t m_lockStorage;
    kivolock_t* m_lock = nullptr;
    unsigned char* m_pending = nullptr;
    unsigned m_pendingTotal = 0;
    unsigned m_pendingPos = 0;
    CKIVOTCPSocket m_socket;
};
