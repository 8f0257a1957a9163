// The implementation behind KivoConnectionTcp: result codes over the plain
// TCP client. Same thread rules as TcpSocketClient.
#pragma once

#include <memory>
#include <string>

#include "base/base_export.h"
#include "connection/tcp/kivo_connection_tcp_callback.h"

namespace KIVO {
namespace CONNECTION {

class TcpSocketClient;

constexpr unsigned kTcpConnectNotStarted = 7000001;
constexpr unsigned kTcpSendRefused = 7000003;

class KIVO_BASE_API TcpImpl {
  public:
    TcpImpl();
    ~TcpImpl();

    unsigned Init() { return 0; }
    void UnInit() {}
    void SetCallback(IKivoConnectionTcpCallback* callback);
    // 0 when started, else 7000001.
    unsigned Connect(const std::string& host, int port, int timeout_ms);
    unsigned DisConnect();
    // 0 when accepted, else 7000003.
    unsigned Send(const std::string& data);

    TcpSocketClient* client() { return m_client.get(); }

  private:
    std::shared_ptr<TcpSocketClient> m_client;
};

}  // namespace CONNECTION
}  // namespace KIVO
