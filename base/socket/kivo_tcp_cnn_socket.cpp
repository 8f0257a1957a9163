#include "base/socket/kivo_tcp_cnn_socket.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_socket.h"

CKIVOTCPCnnSocket::CKIVOTCPCnnSocket() {
    m_fe.SetSink(this);
}

CKIVOTCPCnnSocket::~CKIVOTCPCnnSocket() {
    m_bindAddress = nullptr;
    m_sink = nullptr;
}

void CKIVOTCPCnnSocket::SetBindAddress(const char* ip, int port) {
    m_bindAddress = ip;
    m_bindPort = port;
}

bool CKIVOTCPCnnSocket::Connect(const char* host, int port, unsigned timeoutMs) {
    const long long handle = kivosocket_create(true, false, KIVO_AF_INET6);
    if (handle == -1) {
        return false;
    }
    if (!m_bindAddress.empty() && !kivosocket_bind(handle, m_bindAddress.c_str(), m_bindPort)) {
        syslog(kivolog_error, "unnamed", __LINE__,
               "CKIVOTCPCnnSocket::Connect kivosocket_bind failed.");
    }
    if (!kivosocket_connect(handle, host, port)) {
        kivosocket_close(handle);
        return false;
    }
    m_fe.AttachHandle(handle);
    if (!m_fe.SelectEventOnce(KIVOFE_READ | KIVOFE_WRITE, timeoutMs)) {
        // Nothing would ever report this attempt: end it now.
        m_fe.CloseHandle();
        return false;
    }
    return true;
}

void CKIVOTCPCnnSocket::OnWrite() {
    if (m_sink != nullptr) {
        m_sink->OnConnected(true, this, false);
    }
}

void CKIVOTCPCnnSocket::OnClose() {
    if (m_sink != nullptr) {
        m_sink->OnConnected(false, this, true);
    }
}

void CKIVOTCPCnnSocket::OnTimeout() {
    if (m_sink != nullptr) {
        m_sink->OnConnected(false, this, false);
    }
}
