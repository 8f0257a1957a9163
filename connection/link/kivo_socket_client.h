// KIVO::CONNECTION::KivoSocketClient: one TCP connection of the multi-TCP
// link over the base runtime's socket objects, with a send buffer that keeps
// what the socket could not take yet.
//
// Threads: created, used and destroyed on the link's I/O task; the sockets
// deliver their events there. The callback (the link) may drop the client
// inside a callback: the client holds a strong reference to itself while it
// calls out.
#pragma once

#include <memory>
#include <string>

#include "base/socket/kivo_tcp_interfaces.h"
#include "connection/buffer/kivo_net_buffer.h"

namespace KIVO {
namespace CONNECTION {

class IKivoSocketClientCallback {
  public:
    virtual void OnConnected(bool success) = 0;
    virtual void OnConnectClose() = 0;
    virtual void OnRecvData(const std::string& bytes) = 0;

  protected:
    ~IKivoSocketClientCallback() = default;
};

class KivoSocketClient : public CKIVOITCPSocketSink,
                         public CKIVOITCPCnnSocketSink,
                         public std::enable_shared_from_this<KivoSocketClient> {
  public:
    KivoSocketClient() = default;
    ~KivoSocketClient() override;
    KivoSocketClient(const KivoSocketClient&) = delete;
    KivoSocketClient& operator=(const KivoSocketClient&) = delete;

    void SetCallback(IKivoSocketClientCallback* callback) { callback_ = callback; }
    // True when the connect was started; the outcome comes as OnConnected.
    bool Connect(const std::string& host, int port, unsigned timeout_ms);
    bool Close();
    // False without a connected socket or on a socket error (the unsent
    // bytes stay buffered); true when everything was written or queued.
    bool Send(const char* data, int length);

    void OnRecv(CKIVOITCPSocket* socket) override;
    void OnSend(CKIVOITCPSocket* socket) override;
    void OnClose(CKIVOITCPSocket* socket) override;
    void OnConnected(bool success, CKIVOITCPCnnSocket* socket, bool closed) override;

  private:
    bool Flush();

    CKIVOITCPCnnSocket* connecting_ = nullptr;
    CKIVOITCPSocket* connected_ = nullptr;
    IKivoSocketClientCallback* callback_ = nullptr;
    KivoNetBuffer buffer_;
};

}  // namespace CONNECTION
}  // namespace KIVO
