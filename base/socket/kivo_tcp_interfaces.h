// Interfaces of the event-driven TCP socket objects and their sinks.
//
// Objects are made by the factories (kivo_socket_factory.h) and deleted by
// their owners through the virtual destructor. Every object must be created
// and used on one I/O task's thread; its sink is called on that thread and
// may delete the object from inside the call. Sinks are not owned.
#pragma once

#include "base/base_export.h"

class CKIVOITCPSocket;
class CKIVOITCPCnnSocket;
class CKIVOITCPListenSocket;

class KIVO_BASE_API CKIVOITCPSocketSink {
  public:
    virtual ~CKIVOITCPSocketSink() {}
    virtual void OnRecv(CKIVOITCPSocket* socket) = 0;
    virtual void OnSend(CKIVOITCPSocket* socket) = 0;
    // The handle is already closed.
    virtual void OnClose(CKIVOITCPSocket* socket) = 0;
};

class KIVO_BASE_API CKIVOITCPCnnSocketSink {
  public:
    virtual ~CKIVOITCPCnnSocketSink() {}
    // Once per Connect: (true, s, false) connected; (false, s, true) refused,
    // reset or closed (handle closed); (false, s, false) timed out.
    virtual void OnConnected(bool success, CKIVOITCPCnnSocket* socket, bool closed) = 0;
    // Never called by the socket objects.
    virtual void OnReserved() {}
};

class KIVO_BASE_API CKIVOITCPListenSocketSink {
  public:
    virtual ~CKIVOITCPListenSocketSink() {}
    virtual void OnListen(unsigned short port, CKIVOITCPListenSocket* socket) = 0;
    // A connection is waiting; the sink calls Accept.
    virtual void OnAccept(CKIVOITCPListenSocket* socket) = 0;
    virtual void OnClose(CKIVOITCPListenSocket* socket) = 0;
};

// A connected socket: readable stays armed, writable is re-armed by Send.
class KIVO_BASE_API CKIVOITCPSocket {
  public:
    virtual ~CKIVOITCPSocket() {}
    virtual void SetSink(CKIVOITCPSocketSink* sink) = 0;
    // Takes the handle (closing a previous one) and selects readable and
    // writable; false when the selection failed.
    virtual bool Attach(long long handle) = 0;
    // Gives the handle back, open and no longer watched.
    virtual long long Detach() = 0;
    virtual long long GetHandle() = 0;
    // Bytes sent; 0 when the socket cannot take more now; -1 on error or for
    // invalid arguments.
    virtual int Send(const void* data, int len) = 0;
    // Bytes read; 0 when the peer closed; -1 when nothing is there or on error.
    virtual int Recv(void* buffer, int size) = 0;
    virtual int GetUnreadDataLen() = 0;
    virtual bool SetSendBufSize(int size) = 0;
    virtual bool GetSendBufSize(int* size) = 0;
    virtual bool SetRecvBufSize(int size) = 0;
    virtual bool GetRecvBufSize(int* size) = 0;
    virtual bool SetNoDelay(bool on) = 0;
    virtual bool GetLocalAddr(unsigned short* port) = 0;
    virtual bool GetRemoteAddr(unsigned short* port) = 0;
    virtual bool SelectEvent(int events, bool remove) = 0;
    virtual bool Close() = 0;
};

// One non-blocking connect with a time-out.
class KIVO_BASE_API CKIVOITCPCnnSocket {
  public:
    virtual ~CKIVOITCPCnnSocket() {}
    // Local address to bind before connecting; null clears it.
    virtual void SetBindAddress(const char* ip, int port) = 0;
    virtual void SetSink(CKIVOITCPCnnSocketSink* sink) = 0;
    // True when the connect was started; the outcome follows on the sink.
    virtual bool Connect(const char* host, int port, unsigned timeoutMs) = 0;
    // The connected handle, open and no longer watched; -1 when none.
    virtual long long DetachHandle() = 0;
};

class KIVO_BASE_API CKIVOITCPListenSocket {
  public:
    virtual ~CKIVOITCPListenSocket() {}
    virtual void SetSink(CKIVOITCPListenSocketSink* sink) = 0;
    // acceptTimeoutMs 0xFFFFFFFF = none.
    virtual bool Listen(const char* ip,
                        unsigned short port,
                        unsigned acceptTimeoutMs,
                        int backlog) = 0;
    virtual bool GetLocalAddr(unsigned short* port) = 0;
    virtual bool Attach(long long handle, unsigned acceptTimeoutMs) = 0;
    virtual long long Accept() = 0;
    virtual bool Close() = 0;
};
