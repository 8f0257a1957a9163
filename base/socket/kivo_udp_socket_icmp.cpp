#include "base/socket/kivo_udp_socket_icmp.h"

#include <cstdlib>
#include <vector>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent.h"
#include "base/socket/kivo_icmp_packet.h"
#include "base/socket/kivo_socket.h"

CKIVOUDPSocketICMP::CKIVOUDPSocketICMP() {
    m_fe.SetSink(this);
    m_fe.SetCheckClose(false);
}

CKIVOUDPSocketICMP::~CKIVOUDPSocketICMP() {
    m_sink = nullptr;
}

bool CKIVOUDPSocketICMP::Create(const char*, int family) {
    const long long handle = kivosocket_create_icmp(family);
    if (handle == -1) {
        return false;
    }
    m_fe.AttachHandle(handle);
    m_handle = handle;
    m_family = family;
    if (!m_fe.SelectEvent(KIVOFE_READ, false)) {
        Close();
        return false;
    }
    syslog(kivolog_notice, "unnamed", __LINE__, "CKIVOUDPSocketICMP::Create");
    return true;
}

int CKIVOUDPSocketICMP::SendEcho(const char* host, unsigned short port, int payloadLen) {
    std::vector<unsigned char> packet;
    const uint16_t identifier = static_cast<uint16_t>(std::rand());
    if (!KivoBuildIcmpEcho(m_family, identifier, static_cast<uint16_t>(m_sequence), payloadLen,
                           &packet)) {
        return -1;
    }
    ++m_sequence;
    return kivosocket_sendto_icmp(m_handle, m_family, packet.data(),
                                  static_cast<unsigned>(packet.size()), host, port);
}

bool CKIVOUDPSocketICMP::SetTTL(int ttl) {
    return kivosocket_setttl_icmp(m_handle, ttl);
}

bool CKIVOUDPSocketICMP::Close() {
    m_handle = -1;
    return m_fe.CloseHandle();
}

void CKIVOUDPSocketICMP::OnRead() {
    if (m_sink == nullptr) {
        return;
    }
    unsigned char buffer[512];
    char fromIp[128] = {0};
    unsigned short fromPort = 0;
    int ttl = 0;
    const int got = kivosocket_recvfrom_icmp(m_handle, buffer, sizeof(buffer), fromIp, &fromPort,
                                             &ttl, m_family);
    syslog(kivolog_notice, "unnamed", __LINE__,
           "[CKIVOUDPSocketICMP::OnRecv]recv buf r =%d uFromIP =%s uFromPort=%u ttl=%d", got,
           fromIp, fromPort, ttl);
    if (got <= 0) {
        return;
    }
    if (fromIp[0] != '\0') {
        m_sink->OnRecv(fromIp, 0, ttl, this);
    } else {
        syslog(kivolog_notice, "unnamed", __LINE__, "[CKIVOUDPSocketICMP::OnRecv] no ip and port");
    }
}
