#include "connection/tcp/tcp_socket_client.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_socket_factory.h"

namespace KIVO {
namespace CONNECTION {

namespace {
const char kTag[] = "TcpSocket";
const unsigned char kNothing[1] = {0};
}  // namespace

TcpSocketClient::TcpSocketClient() : m_makeSocket([] { return KIVOCreateTCPSocket(); }) {}

TcpSocketClient::~TcpSocketClient() {
    Close();
    m_callback = nullptr;
}

void TcpSocketClient::DropConnected() {
    if (m_connected != nullptr) {
        m_connected->SetSink(nullptr);
        m_connected->Close();
        delete m_connected;
        m_connected = nullptr;
    }
}

void TcpSocketClient::Close() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_sendBuffer.assign(nullptr, 0);
    }
    DropConnected();
    if (m_connecting != nullptr) {
        m_connecting->SetSink(nullptr);
        delete m_connecting;
        m_connecting = nullptr;
    }
}

void TcpSocketClient::FailAndClose() {
    Close();
    if (m_callback != nullptr) {
        m_callback->OnClose();
    }
}

bool TcpSocketClient::Connect(const std::string& host, int port, int timeoutMs) {
    Close();
    m_connecting = KIVOCreateNoneProxyCnnTCPSocket();
    if (m_connecting == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[Connect] create TCP socket failed");
        return false;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[Connect] host:%s, port:%d, timeout:%u",
              host.c_str(), static_cast<unsigned short>(port), static_cast<unsigned>(timeoutMs));
    m_connecting->SetSink(this);
    if (!m_connecting->Connect(host.c_str(), port, static_cast<unsigned>(timeoutMs))) {
        m_connecting->SetSink(nullptr);
        delete m_connecting;
        m_connecting = nullptr;
        return false;
    }
    return true;
}

unsigned TcpSocketClient::PendingBytes() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sendBuffer.size();
}

// Under the lock: the first `sent` bytes went out.
void TcpSocketClient::DropSent(int sent) {
    if (static_cast<unsigned>(sent) >= m_sendBuffer.size()) {
        m_sendBuffer.assign(nullptr, 0);
    } else {
        m_sendBuffer.replace(0, static_cast<unsigned>(sent), kNothing, 0);
    }
}

bool TcpSocketClient::Send(const char* data, int length) {
    if (m_connected == nullptr) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[Send] no socket client");
        return false;
    }
    if (length == 0) {
        return true;
    }
    if (data == nullptr || length < 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[Send] bad data, length: %d", length);
        return false;
    }
    std::unique_lock<std::mutex> hold(m_lock);
    m_sendBuffer.append(reinterpret_cast<const unsigned char*>(data),
                        static_cast<unsigned>(length));
    const int sent = m_connected->Send(m_sendBuffer.data(), static_cast<int>(m_sendBuffer.size()));
    syslog_ex(1, kivolog_debug, kTag, __LINE__, "[Send] send: %d", sent);
    if (sent < 0) {
        hold.unlock();
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[Send] socket error");
        FailAndClose();
        return false;
    }
    // A socket that takes nothing now stays; the rest waits for writable.
    DropSent(sent);
    if (!m_sendBuffer.empty()) {
        m_connected->SelectEvent(4, false);
    }
    return true;
}

void TcpSocketClient::OnSend(CKIVOITCPSocket*) {
    std::unique_lock<std::mutex> hold(m_lock);
    CKIVOITCPSocket* socket = m_connected;
    if (socket == nullptr || m_sendBuffer.empty()) {
        return;
    }
    const int sent = socket->Send(m_sendBuffer.data(), static_cast<int>(m_sendBuffer.size()));
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[OnSend] send: %d", sent);
    if (sent < 0) {
        hold.unlock();
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[OnSend] socket error.");
        FailAndClose();
        return;
    }
    if (sent == 0) {
        socket->SelectEvent(4, false);
        return;
    }
    DropSent(sent);
}

void TcpSocketClient::OnRecv(CKIVOITCPSocket* socket) {
    const int unread = socket->GetUnreadDataLen();
    if (unread <= 0) {
        syslog_ex(1, kivolog_debug, kTag, __LINE__, "[OnRecv] unread_size: %d", unread);
        return;
    }
    std::string chunk(static_cast<size_t>(unread), '\0');
    const int got = socket->Recv(&chunk[0], unread);
    if (got <= 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[OnRecv] fail to recv data, recv_size: %d",
                  got);
        return;
    }
    chunk.resize(static_cast<size_t>(got));
    if (m_callback != nullptr) {
        m_callback->OnRecive(chunk);
    }
}

void TcpSocketClient::OnClose(CKIVOITCPSocket*) {
    syslog_ex(1, kivolog_error, kTag, __LINE__, "[OnClose]");
    FailAndClose();
}

void TcpSocketClient::OnConnected(bool success, CKIVOITCPCnnSocket* socket, bool closed) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[OnConnected] success:%d, isBeClosed:%d",
              success ? 1 : 0, closed ? 1 : 0);
    if (success) {
        DropConnected();
        m_connected = m_makeSocket();
        const long long handle = socket->DetachHandle();
        if (m_connected == nullptr) {
            kivosocket_close(handle);
        } else {
            m_connected->SetSink(this);
            // A refused selection would leave a connection nobody hears.
            if (!m_connected->Attach(handle) || !m_connected->SelectEvent(6, false)) {
                syslog_ex(1, kivolog_error, kTag, __LINE__, "[OnConnected] attach failed");
                DropConnected();
            }
        }
        if (m_connecting != nullptr) {
            m_connecting->SetSink(nullptr);
            delete m_connecting;
            m_connecting = nullptr;
        }
        success = m_connected != nullptr;
    } else {
        Close();
    }
    if (m_callback != nullptr) {
        m_callback->OnConnected(success);
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
