#include "connection/tcp/kivo_connection_tcp.h"

#include "connection/tcp/tcp_impl.h"

namespace KIVO {
namespace CONNECTION {

KivoConnectionTcp::KivoConnectionTcp() : m_impl(new TcpImpl()) {}

KivoConnectionTcp::~KivoConnectionTcp() = default;

unsigned KivoConnectionTcp::Init() {
    return m_impl->Init();
}

void KivoConnectionTcp::UnInit() {
    m_impl->UnInit();
}

void KivoConnectionTcp::SetCallback(IKivoConnectionTcpCallback* callback) {
    m_impl->SetCallback(callback);
}

unsigned KivoConnectionTcp::Connect(const std::string& host, int port, int timeout_ms) {
    return m_impl->Connect(host, port, timeout_ms);
}

unsigned KivoConnectionTcp::DisConnect() {
    return m_impl->DisConnect();
}

unsigned KivoConnectionTcp::Send(const std::string& data) {
    return m_impl->Send(data);
}

void KivoConnectionTcp::Close() {
    m_impl->DisConnect();
}

}  // namespace CONNECTION
}  // namespace KIVO
