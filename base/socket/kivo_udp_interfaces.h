// Interfaces of the datagram and ICMP echo socket objects and their sinks.
//
// Same rules as the TCP objects: made by the factories, deleted by their
// owners, created and used on one I/O task's thread. Datagram sockets report
// no errors; received bytes are valid only during the sink call.
#pragma once

#include "base/base_export.h"

class CKIVOIUDPSocket;
class CKIVOIUDPSocketICMP;

class KIVO_BASE_API CKIVOIUDPSocketSink {
  public:
    virtual ~CKIVOIUDPSocketSink() {}
    virtual void OnCreate(bool success, unsigned short port, CKIVOIUDPSocket* socket) = 0;
    virtual void OnRecv(const void* data,
                        int len,
                        const char* fromIp,
                        unsigned short fromPort,
                        CKIVOIUDPSocket* socket) = 0;
};

class KIVO_BASE_API CKIVOIUDPSocketICMPSink {
  public:
    virtual ~CKIVOIUDPSocketICMPSink() {}
    // The second argument is always 0; ttl is the socket's own IPv4 TTL.
    virtual void OnRecv(const char* fromIp, int reserved, int ttl, CKIVOIUDPSocketICMP* socket) = 0;
};

class KIVO_BASE_API CKIVOIUDPSocket {
  public:
    virtual ~CKIVOIUDPSocket() {}
    // A dual-stack socket, unbound; both first arguments are unused.
    virtual bool Create(int reserved, const char* localAddress, unsigned short port) = 0;
    virtual void SetSink(CKIVOIUDPSocketSink* sink) = 0;
    virtual bool Attach(long long handle, int family) = 0;
    virtual long long Detach() = 0;
    virtual long long GetHandle() = 0;
    virtual int SendTo(const char* ip, unsigned short port, const void* data, int len) = 0;
    // -1 unless the socket's family is 30.
    virtual int SendToV6(const char* ip,
                         int ipFamily,
                         unsigned short port,
                         const void* data,
                         int len) = 0;
    virtual int RecvFrom(void* buffer, int size, char* fromIp, unsigned short* fromPort) = 0;
    virtual bool SetSendBufSize(int size) = 0;
    virtual bool SetRecvBufSize(int size) = 0;
    virtual bool GetLocalAddr(unsigned short* port) = 0;
    virtual bool SelectEvent(int events, bool remove) = 0;
    virtual bool Close() = 0;
};

class KIVO_BASE_API CKIVOIUDPSocketICMP {
  public:
    virtual ~CKIVOIUDPSocketICMP() {}
    virtual bool Create(const char* address, int family) = 0;
    virtual void SetSink(CKIVOIUDPSocketICMPSink* sink) = 0;
    // Bytes sent (8 + payloadLen) or -1.
    virtual int SendEcho(const char* host, unsigned short port, int payloadLen) = 0;
    virtual bool SetTTL(int ttl) = 0;
    virtual bool Close() = 0;
};
