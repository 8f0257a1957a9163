/*
 * Cuts a TCP byte stream into whole packets and sends whole packets over the same socket.
 * Receiving collects the head, asks the caller's function for the total length, collects the rest
 * and hands the packet to the sink. Sending tries the socket at once and keeps the tail of at most
 * one packet, which the next writable event or Send pushes on. SetPacketInfo has to come first:
 * without it packets are neither received nor sent, and Attach has no sizes for the socket
 * buffers.
 */
#include "base/socket/kivo_combine_tcp_socket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent.h"

namespace {
const char kTag[] = "CombineTCP";
}

// Holds the send lock for one scope. A null lock makes it do nothing, so both variants share the
// same send code.
class CKIVOCombineTCPSocket::SendGuard {
  public:
    explicit SendGuard(kivolock_t* lock) : m_lock(lock) {
        if (m_lock != nullptr) {
            kivolock_lock(m_lock);
        }
    }
    ~SendGuard() {
        if (m_lock != nullptr) {
            kivolock_unlock(m_lock);
        }
    }
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;

  private:
    kivolock_t* m_lock;
};

CKIVOCombineTCPSocket::CKIVOCombineTCPSocket(bool withLock) {
    if (withLock) {
        m_lock = kivolock_init(&m_lockStorage);
    }
    m_socket.SetSink(this);
}

CKIVOCombineTCPSocket::~CKIVOCombineTCPSocket() {
    // The socket member is destroyed after this body, so it is unhooked before the buffers it
    // leads to are freed.
    m_socket.SetSink(nullptr);
    std::free(m_recvBuffer);
    std::free(m_pending);
    if (m_lock != nullptr) {
        kivolock_destroy(m_lock);
    }
}

bool CKIVOCombineTCPSocket::SetPacketInfo(unsigned headLen,
                                          KIVOGetPacketLenFun fun,
                                          unsigned maxPacketSize) {
    if (fun == nullptr || headLen == 0 || headLen > maxPacketSize) {
        return false;
    }
    m_uPacketHeadLen = headLen;
    m_pgetpklenfun = fun;
    m_uMaxSendPacketSize = maxPacketSize;
    m_uMaxRecvPacketSize = maxPacketSize;
    return true;
}

void CKIVOCombineTCPSocket::RaiseSocketBuffer(bool send, unsigned size) {
    int current = 0;
    const bool read = send ? m_socket.GetSendBufSize(&current) : m_socket.GetRecvBufSize(&current);
    // Buffers are only ever raised here; a size of 0, as before SetPacketInfo, changes nothing.
    if (!read || current >= static_cast<int>(size)) {
        return;
    }
    if (send) {
        m_socket.SetSendBufSize(static_cast<int>(size));
        // Read back because the system may grant a different size from the one asked for.
        m_socket.GetSendBufSize(&current);
        syslog(kivolog_debug, kTag, __LINE__, "Set Send Buf Size[%d]", current);
    } else {
        m_socket.SetRecvBufSize(static_cast<int>(size));
        m_socket.GetRecvBufSize(&current);
        syslog(kivolog_notice, kTag, __LINE__, "Set Recv Buf Size[%d]", current);
    }
}

bool CKIVOCombineTCPSocket::Attach(long long handle) {
    const bool attached = m_socket.Attach(handle);
    RaiseSocketBuffer(true, m_uMaxSendPacketSize);
    RaiseSocketBuffer(false, m_uMaxRecvPacketSize);
    return attached;
}

void CKIVOCombineTCPSocket::FailFraming() {
    Close();
    if (m_sink != nullptr) {
        m_sink->OnClose(this);
    }
}

bool CKIVOCombineTCPSocket::GrowRecvBuffer(unsigned total) {
    // The caller has checked total against MAX_PACKET_LEN, so the sum cannot overflow; a packet of
    // 5000 bytes gives a buffer of 5128.
    const unsigned size = total + 128;
    syslog(kivolog_notice, kTag, __LINE__, "Reset m_uMaxRecvPacketSize[%u->%u]",
           m_uMaxRecvPacketSize, size);
    unsigned char* grown = static_cast<unsigned char*>(std::malloc(size));
    if (grown == nullptr) {
        return false;
    }
    // The head has already been read from the socket and must survive the move.
    std::memcpy(grown, m_recvBuffer, m_recvLen);
    std::free(m_recvBuffer);
    m_recvBuffer = grown;
    m_uMaxRecvPacketSize = size;
    RaiseSocketBuffer(false, size);
    return true;
}

// The head is complete: learn the packet's length. False after a framing
// error, which has closed the socket and told the sink.
bool CKIVOCombineTCPSocket::ReadHead() {
    unsigned total = 0;
    const bool ok = m_pgetpklenfun(m_recvBuffer, m_uPacketHeadLen, &total);
    // A total below the head length would make the subtraction for the rest wrap around.
    if (!ok || total < m_uPacketHeadLen) {
        syslog(kivolog_error, kTag, __LINE__,
               "m_pgetpklenfun fail or m_uRecvPacketTotalLen[%u] < m_uPacketHeadLen[%u]", total,
               m_uPacketHeadLen);
        FailFraming();
        return false;
    }
    if (total >= MAX_PACKET_LEN) {
        syslog(kivolog_error, kTag, __LINE__,
               "m_pgetpklenfun m_uRecvPacketTotalLen[%u] > MAX_PACKET_LEN[%u]", total,
               MAX_PACKET_LEN);
        FailFraming();
        return false;
    }
    if (total > m_uMaxRecvPacketSize && !GrowRecvBuffer(total)) {
        FailFraming();
        return false;
    }
    m_uRecvPacketTotalLen = total;
    const unsigned rest = total - m_uPacketHeadLen;
    // When the whole rest is already waiting, it is read now without another event; otherwise
    // later OnRecv calls collect it.
    if (rest > 0 && static_cast<unsigned>(m_socket.GetUnreadDataLen()) >= rest) {
        const int n = m_socket.Recv(m_recvBuffer + m_recvLen, static_cast<int>(rest));
        if (n > 0) {
            m_recvLen += static_cast<unsigned>(n);
        }
    }
    return true;
}

void CKIVOCombineTCPSocket::OnRecv(CKIVOITCPSocket*) {
    if (m_uPacketHeadLen == 0 || m_pgetpklenfun == nullptr || m_uMaxRecvPacketSize == 0) {
        return;
    }
    if (m_recvBuffer == nullptr) {
        m_recvBuffer = static_cast<unsigned char*>(std::malloc(m_uMaxRecvPacketSize));
        if (m_recvBuffer == nullptr) {
            return;
        }
    }
    const bool inHead = m_recvLen < m_uPacketHeadLen;
    const unsigned target = inHead ? m_uPacketHeadLen : m_uRecvPacketTotalLen;
    const unsigned waiting = static_cast<unsigned>(m_socket.GetUnreadDataLen());
    // Never asks for bytes beyond the current head or packet, so the next packet stays in the
    // socket: with 40 of 100 bytes held, at most 60 are read.
    const unsigned want = std::min(target - m_recvLen, waiting);
    if (want == 0) {
        return;
    }
    const int n = m_socket.Recv(m_recvBuffer + m_recvLen, static_cast<int>(want));
    if (n <= 0) {
        return;
    }
    m_recvLen += static_cast<unsigned>(n);
    // After a framing error the sink has already been told of the close, so nothing more is done
    // with the object.
    if (inHead && m_recvLen == m_uPacketHeadLen && !ReadHead()) {
        return;
    }
    if (m_uRecvPacketTotalLen != 0 && m_recvLen == m_uRecvPacketTotalLen) {
        const unsigned total = m_uRecvPacketTotalLen;
        // Cleared before the call so the state is ready for the next head. The buffer is reused,
        // which is why the sink may not keep the packet.
        m_recvLen = 0;
        m_uRecvPacketTotalLen = 0;
        if (m_sink != nullptr) {
            m_sink->OnRecv(m_recvBuffer, total, this);
        }
    }
}

void CKIVOCombineTCPSocket::SendPending() {
    const int n =
        m_socket.Send(m_pending + m_pendingPos, static_cast<int>(m_pendingTotal - m_pendingPos));
    // A failed send moves nothing, and the tail stays for the next try.
    if (n > 0) {
        m_pendingPos += static_cast<unsigned>(n);
    }
    if (m_pendingPos >= m_pendingTotal) {
        m_pendingPos = 0;
        m_pendingTotal = 0;
    }
}

unsigned CKIVOCombineTCPSocket::Send(const void* packet, unsigned len) {
    unsigned total = 0;
    // The length function reads the head: a shorter packet is refused unread.
    if (m_pgetpklenfun == nullptr || packet == nullptr || len == 0 || len < m_uPacketHeadLen ||
        !m_pgetpklenfun(packet, len, &total) || total != len) {
        syslog(kivolog_error, kTag, __LINE__, "Send ulen[%u] ,but len is error,why ???????????",
               len);
        return 0;
    }
    m_socket.SelectEvent(KIVOFE_READ | KIVOFE_WRITE, false);
    SendGuard guard(m_lock);
    // The earlier tail must leave first, or bytes of two packets would mix in the stream. If some
    // of it remains, the new packet is refused.
    if (m_pendingPos < m_pendingTotal) {
        SendPending();
    }
    if (m_pendingPos < m_pendingTotal) {
        return 0;
    }
    if (len >= MAX_PACKET_LEN) {
        syslog(kivolog_error, kTag, __LINE__, "Send ulen[%u] > MAX_PACKET_LEN[%u]", len,
               MAX_PACKET_LEN);
        return 0;
    }
    int sent = m_socket.Send(packet, static_cast<int>(len));
    // A failure counts as zero bytes sent, so the whole packet is kept as pending.
    if (sent < 0) {
        sent = 0;
    }
    if (static_cast<unsigned>(sent) < len) {
        // Nothing is pending at this point, so the old buffer can go. A 3000-byte packet against a
        // limit of 2048 raises it to 3128.
        if (m_uMaxSendPacketSize < len) {
            std::free(m_pending);
            m_pending = nullptr;
            syslog(kivolog_notice, kTag, __LINE__, "Reset m_uMaxSendPacketSize[%u->%u]",
                   m_uMaxSendPacketSize, len + 128);
            m_uMaxSendPacketSize = len + 128;
            RaiseSocketBuffer(true, m_uMaxSendPacketSize);
        }
        if (m_pending == nullptr) {
            m_pending = static_cast<unsigned char*>(std::malloc(m_uMaxSendPacketSize));
            if (m_pending == nullptr) {
                return 0;
            }
        }
        std::memcpy(m_pending, packet, len);
        m_pendingTotal = len;
        // The whole packet is stored and the position marks its first unsent byte: 300 sent of
        // 1000 resumes at offset 300.
        m_pendingPos = static_cast<unsigned>(sent);
    }
    return len;
}

void CKIVOCombineTCPSocket::OnSend(CKIVOITCPSocket*) {
    bool idle = false;
    {
        SendGuard guard(m_lock);
        idle = m_pendingPos >= m_pendingTotal;
        if (!idle) {
            SendPending();
        }
    }
    // The sink is told only when the event found nothing pending, and after the guard is released,
    // because it may call Send, which takes the same lock.
    if (idle) {
        if (m_sink != nullptr) {
            m_sink->OnSend(this);
        }
        return;
    }
    // Asked for even when the tail has just gone out, so that a following writable event can reach
    // the sink.
    m_socket.SelectEvent(KIVOFE_READ | KIVOFE_WRITE, false);
}

void CKIVOCombineTCPSocket::OnClose(CKIVOITCPSocket*) {
    if (m_sink != nullptr) {
        m_sink->OnClose(this);
    }
}
