#include "base/socket/kivo_tcp_listen_socket.h"

#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_tcp_socket.h"

CKIVOTCPListenSocket::CKIVOTCPListenSocket() {
    m_fe.SetSink(this);
}

CKIVOTCPListenSocket::~CKIVOTCPListenSocket() {
    m_sink = nullptr;
}

bool CKIVOTCPListenSocket::SelectAccept() {
    if (m_acceptTimeoutMs == kNoTimeout) {
        return m_fe.SelectEvent(KIVOFE_ACCEPT, false);
    }
    return m_fe.SelectEventOnce(KIVOFE_ACCEPT, m_acceptTimeoutMs);
}

bool CKIVOTCPListenSocket::Listen(const char* ip,
                                  unsigned short port,
                                  unsigned acceptTimeoutMs,
                                  int backlog) {
    const long long handle = kivosocket_create(true, false, KIVO_AF_INET);
    if (handle == -1) {
        return false;
    }
    unsigned short bound = 0;
    if (!kivosocket_bind(handle, ip != nullptr ? ip : "0.0.0.0", port) ||
        !kivosocket_listen(handle, backlog) || !KivoSocketPort(handle, false, &bound)) {
        kivosocket_close(handle);
        return false;
    }
    m_fe.AttachHandle(handle);
    m_handle = handle;
    m_acceptTimeoutMs = acceptTimeoutMs;
    if (!SelectAccept()) {
        // No pump or a full one: no connection would ever be reported.
        Close();
        return false;
    }
    if (m_sink != nullptr) {
        m_sink->OnListen(bound, this);
    }
    return true;
}

bool CKIVOTCPListenSocket::GetLocalAddr(unsigned short* port) {
    return KivoSocketPort(m_handle, false, port);
}

bool CKIVOTCPListenSocket::Attach(long long handle, unsigned acceptTimeoutMs) {
    if (handle == -1) {
        return false;
    }
    m_fe.AttachHandle(handle);
    m_handle = handle;
    m_acceptTimeoutMs = acceptTimeoutMs;
    return SelectAccept();
}

long long CKIVOTCPListenSocket::Accept() {
    return kivosocket_accept(m_handle);
}

bool CKIVOTCPListenSocket::Close() {
    m_handle = -1;
    m_acceptTimeoutMs = 0;
    return m_fe.CloseHandle();
}

void CKIVOTCPListenSocket::OnRead() {
    if (m_acceptTimeoutMs != kNoTimeout) {
        m_fe.SelectEventOnce(KIVOFE_ACCEPT, m_acceptTimeoutMs);
    }
    if (m_sink != nullptr) {
        m_sink->OnAccept(this);
    }
}

void CKIVOTCPListenSocket::OnClose() {
    m_handle = m_fe.GetHandle();
    if (m_sink != nullptr) {
        m_sink->OnClose(this);
    }
}

void CKIVOTCPListenSocket::OnTimeout() {
    if (m_sink != nullptr) {
        m_sink->OnClose(this);
    }
}
