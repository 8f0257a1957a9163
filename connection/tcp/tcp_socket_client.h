// A small event-driven TCP client: connect with a time-out, send through a
// buffer that survives partial writes, and hand every chunk read, the connect
// outcome and the close to one callback. No framing, no reconnect.
//
// Threads: Connect, Send, DisConnect and destruction run on one I/O task's
// thread (the socket objects belong to its event pump); callbacks arrive
// there. The lock serialises Send and the writable handler on the buffer.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "base/base_export.h"
#include "base/socket/kivo_tcp_interfaces.h"
#include "base/string/kivo_stream.h"
#include "connection/tcp/kivo_connection_tcp_callback.h"

namespace KIVO {
namespace CONNECTION {

class KIVO_BASE_API TcpSocketClient : public CKIVOITCPSocketSink, public CKIVOITCPCnnSocketSink {
  public:
    // Makes the connected socket object; the default is KIVOCreateTCPSocket.
    using SocketMaker = std::function<CKIVOITCPSocket*()>;

    TcpSocketClient();
    ~TcpSocketClient() override;

    void SetCallback(IKivoConnectionTcpCallback* callback) { m_callback = callback; }
    // False when the connect could not be started.
    bool Connect(const std::string& host, int port, int timeoutMs);
    // Drops buffered bytes and closes; never calls OnClose.
    void DisConnect() { Close(); }
    // True when the bytes were accepted (sent or buffered); false when not
    // connected, for null data, or after a socket error (which closes).
    bool Send(const char* data, int length);

    void SetSocketMaker(SocketMaker maker) { m_makeSocket = std::move(maker); }
    // Bytes accepted and not yet taken by the socket.
    unsigned PendingBytes();

    void OnRecv(CKIVOITCPSocket* socket) override;
    void OnSend(CKIVOITCPSocket* socket) override;
    void OnClose(CKIVOITCPSocket* socket) override;
    void OnConnected(bool success, CKIVOITCPCnnSocket* socket, bool closed) override;

  private:
    void Close();
    void DropConnected();
    void DropSent(int sent);
    void FailAndClose();

    CKIVOITCPCnnSocket* m_connecting = nullptr;
    CKIVOITCPSocket* m_connected = nullptr;
    IKivoConnectionTcpCallback* m_callback = nullptr;
    kivo::stream m_sendBuffer;
    std::mutex m_lock;
    SocketMaker m_makeSocket;
};

}  // namespace CONNECTION
}  // namespace KIVO
