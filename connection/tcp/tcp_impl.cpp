#include "connection/tcp/tcp_impl.h"

#include "connection/tcp/tcp_socket_client.h"

namespace KIVO {
namespace CONNECTION {

TcpImpl::TcpImpl() : m_client(std::make_shared<TcpSocketClient>()) {}

TcpImpl::~TcpImpl() = default;

void TcpImpl::SetCallback(IKivoConnectionTcpCallback* callback) {
    m_client->SetCallback(callback);
}

unsigned TcpImpl::Connect(const std::string& host, int port, int timeout_ms) {
    return m_client->Connect(host, port, timeout_ms) ? 0 : kTcpConnectNotStarted;
}

unsigned TcpImpl::DisConnect() {
    m_client->DisConnect();
    return 0;
}

unsigned TcpImpl::Send(const std::string& data) {
    return m_client->Send(data.data(), static_cast<int>(data.size())) ? 0 : kTcpSendRefused;
}

}  // namespace CONNECTION
}  // namespace KIVO
