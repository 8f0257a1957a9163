#include "base/socket/kivo_tcp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_socket.h"

bool KivoSocketPort(long long handle, bool peer, unsigned short* port) {
    if (handle == -1 || port == nullptr) {
        return false;
    }
    sockaddr_storage addr{};
    socklen_t len = sizeof(addr);
    const int fd = static_cast<int>(handle);
    const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                        : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    if (rc != 0) {
        return false;
    }
    if (addr.ss_family == AF_INET) {
        *port = ntohs(reinterpret_cast<sockaddr_in&>(addr).sin_port);
    } else if (addr.ss_family == AF_INET6) {
        *port = ntohs(reinterpret_cast<sockaddr_in6&>(addr).sin6_port);
    } else {
        return false;
    }
    return true;
}

CKIVOTCPSocket::CKIVOTCPSocket() {
    m_fe.SetSink(this);
}

CKIVOTCPSocket::~CKIVOTCPSocket() {
    m_sink = nullptr;
}

bool CKIVOTCPSocket::Attach(long long handle) {
    m_fe.AttachHandle(handle);
    m_handle = handle;
    return m_fe.SelectEvent(KIVOFE_READ | KIVOFE_WRITE, false);
}

long long CKIVOTCPSocket::Detach() {
    m_handle = -1;
    return m_fe.DetachHandle();
}

int CKIVOTCPSocket::Send(const void* data, int len) {
    m_fe.SelectEvent(KIVOFE_READ | KIVOFE_WRITE, false);
    if (data == nullptr || len <= 0 || m_handle == -1) {
        return -1;
    }
    return kivosocket_send(m_handle, data, static_cast<unsigned>(len));
}

int CKIVOTCPSocket::Recv(void* buffer, int size) {
    if (buffer == nullptr || size <= 0 || m_handle == -1) {
        return -1;
    }
    return kivosocket_recv(m_handle, buffer, static_cast<unsigned>(size));
}

int CKIVOTCPSocket::GetUnreadDataLen() {
    return static_cast<int>(kivosocket_getunreaddatalen(m_handle));
}

bool CKIVOTCPSocket::SetSendBufSize(int size) {
    return kivosocket_setsendbufsize(m_handle, size);
}

bool CKIVOTCPSocket::GetSendBufSize(int* size) {
    return kivosocket_getsendbufsize(m_handle, size);
}

bool CKIVOTCPSocket::SetRecvBufSize(int size) {
    return kivosocket_setrecvbufsize(m_handle, size);
}

bool CKIVOTCPSocket::GetRecvBufSize(int* size) {
    return kivosocket_getrecvbufsize(m_handle, size);
}

bool CKIVOTCPSocket::SetNoDelay(bool on) {
    return kivosocket_setnodelay(m_handle, on);
}

bool CKIVOTCPSocket::GetLocalAddr(unsigned short* port) {
    return KivoSocketPort(m_handle, false, port);
}

bool CKIVOTCPSocket::GetRemoteAddr(unsigned short* port) {
    return KivoSocketPort(m_handle, true, port);
}

bool CKIVOTCPSocket::SelectEvent(int events, bool remove) {
    return m_fe.SelectEvent(events, remove);
}

bool CKIVOTCPSocket::Close() {
    m_handle = -1;
    return m_fe.CloseHandle();
}

void CKIVOTCPSocket::OnRead() {
    if (m_sink != nullptr) {
        m_sink->OnRecv(this);
    }
}

void CKIVOTCPSocket::OnWrite() {
    if (m_sink != nullptr) {
        m_sink->OnSend(this);
    }
}

void CKIVOTCPSocket::OnClose() {
    m_handle = -1;
    if (m_sink != nullptr) {
        m_sink->OnClose(this);
    }
}
