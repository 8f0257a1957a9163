#include "base/socket/kivo_udp_socket.h"

#include <cstdlib>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_socket.h"
#include "base/socket/kivo_tcp_socket.h"

CKIVOUDPSocket::CKIVOUDPSocket() {
    m_fe.SetSink(this);
    m_fe.SetCheckClose(false);
}

CKIVOUDPSocket::~CKIVOUDPSocket() {
    m_sink = nullptr;
    std::free(m_recvBuffer);
}

bool CKIVOUDPSocket::Create(int, const char*, unsigned short port) {
    const long long handle = kivosocket_create(false, false, KIVO_AF_INET6);
    if (handle == -1) {
        return false;
    }
    m_fe.AttachHandle(handle);
    m_handle = handle;
    m_family = KIVO_AF_INET6;
    if (!m_fe.SelectEvent(KIVOFE_READ, false)) {
        // No pump or a full one: nothing would ever be received.
        Close();
        return false;
    }
    int sendSize = 0;
    int recvSize = 0;
    const int wanted = static_cast<int>(kRecvBufferSize);
    if (kivosocket_getsendbufsize(handle, &sendSize) && sendSize < wanted) {
        kivosocket_setsendbufsize(handle, wanted);
        kivosocket_getsendbufsize(handle, &sendSize);
    }
    if (kivosocket_getrecvbufsize(handle, &recvSize) && recvSize < wanted) {
        kivosocket_setrecvbufsize(handle, wanted);
        kivosocket_getrecvbufsize(handle, &recvSize);
    }
    syslog(kivolog_notice, "unnamed", __LINE__, "Udp Create sendbufsize[%d] recvbufsize[%d]",
           sendSize, recvSize);
    if (m_sink != nullptr) {
        m_sink->OnCreate(true, port, this);
    }
    return true;
}

bool CKIVOUDPSocket::Attach(long long handle, int family) {
    m_fe.AttachHandle(handle);
    m_handle = handle;
    m_family = family;
    return m_fe.SelectEvent(KIVOFE_READ, false);
}

long long CKIVOUDPSocket::Detach() {
    m_handle = -1;
    return m_fe.DetachHandle();
}

int CKIVOUDPSocket::SendTo(const char* ip, unsigned short port, const void* data, int len) {
    if (len < 0) {
        return -1;
    }
    return kivosocket_sendto(m_handle, m_family, data, static_cast<unsigned>(len), ip, port);
}

int CKIVOUDPSocket::SendToV6(const char* ip,
                             int ipFamily,
                             unsigned short port,
                             const void* data,
                             int len) {
    if (m_family != KIVO_AF_INET6 || len < 0) {
        return -1;
    }
    return kivosocket_v6_sendto(m_handle, data, static_cast<unsigned>(len), ip, ipFamily, port);
}

int CKIVOUDPSocket::RecvFrom(void* buffer, int size, char* fromIp, unsigned short* fromPort) {
    if (size <= 0) {
        return 0;
    }
    return kivosocket_recvfrom(m_handle, buffer, static_cast<unsigned>(size), fromIp, fromPort);
}

bool CKIVOUDPSocket::SetSendBufSize(int size) {
    return kivosocket_setsendbufsize(m_handle, size);
}

bool CKIVOUDPSocket::SetRecvBufSize(int size) {
    return kivosocket_setrecvbufsize(m_handle, size);
}

bool CKIVOUDPSocket::GetLocalAddr(unsigned short* port) {
    return KivoSocketPort(m_handle, false, port);
}

bool CKIVOUDPSocket::SelectEvent(int events, bool remove) {
    return m_fe.SelectEvent(events, remove);
}

bool CKIVOUDPSocket::Close() {
    m_handle = -1;
    return m_fe.CloseHandle();
}

void CKIVOUDPSocket::OnRead() {
    if (m_sink == nullptr) {
        return;
    }
    if (m_recvBuffer == nullptr) {
        m_recvBuffer = static_cast<unsigned char*>(std::malloc(m_recvBufferSize));
        if (m_recvBuffer == nullptr) {
            syslog(kivolog_error, "unnamed", __LINE__, "malloc recvbuf fail len[%u]",
                   m_recvBufferSize);
            return;
        }
    }
    char fromIp[128] = {0};
    unsigned short fromPort = 0;
    const int got = RecvFrom(m_recvBuffer, static_cast<int>(m_recvBufferSize), fromIp, &fromPort);
    if (got > 0) {
        m_sink->OnRecv(m_recvBuffer, got, fromIp, fromPort, this);
    }
}
