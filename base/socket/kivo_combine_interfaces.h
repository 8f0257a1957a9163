// Interface of the framed TCP socket: whole packets in and out over one
// connected handle, the length of each packet given by a caller's function.
//
// Events run on the I/O task of the object; the multi-thread variant guards
// its send state with a lock so Send may also come from other threads.
#pragma once

#include "base/base_export.h"

class CKIVOICombineTCPSocket;

// Given at least the head of a packet, writes its total length (head
// included); false when the data is not a valid packet.
typedef bool (*KIVOGetPacketLenFun)(const void* data, unsigned len, unsigned* totalLen);

// No packet of this length or longer is sent or accepted.
constexpr unsigned MAX_PACKET_LEN = 1048576;

class KIVO_BASE_API CKIVOICombineTCPSocketSink {
  public:
    virtual ~CKIVOICombineTCPSocketSink() {}
    // The packet is valid only during the call.
    virtual void OnRecv(const void* packet, unsigned len, CKIVOICombineTCPSocket* socket) = 0;
    virtual void OnSend(CKIVOICombineTCPSocket* socket) = 0;
    virtual void OnClose(CKIVOICombineTCPSocket* socket) = 0;
};

class KIVO_BASE_API CKIVOICombineTCPSocket {
  public:
    virtual ~CKIVOICombineTCPSocket() {}
    virtual void SetSink(CKIVOICombineTCPSocketSink* sink) = 0;
    // Needs a function and 1 <= headLen <= maxPacketSize.
    virtual bool SetPacketInfo(unsigned headLen,
                               KIVOGetPacketLenFun fun,
                               unsigned maxPacketSize) = 0;
    virtual bool Attach(long long handle) = 0;
    virtual long long Detach() = 0;
    // len when the packet was taken (possibly in part, the rest kept); 0 when
    // refused, also while an earlier packet is still pending.
    virtual unsigned Send(const void* packet, unsigned len) = 0;
    virtual int GetUnreadDataLen() = 0;
    virtual bool SetSendBufSize(int size) = 0;
    virtual bool SetRecvBufSize(int size) = 0;
    virtual bool SetNoDelay(bool on) = 0;
    virtual bool GetLocalAddr(unsigned short* port) = 0;
    virtual bool GetRemoteAddr(unsigned short* port) = 0;
    virtual bool SelectEvent(int events, bool remove) = 0;
    virtual bool Close() = 0;
};
