#include "connection/buffer/kivo_net_buffer.h"

namespace KIVO {
namespace CONNECTION {

void KivoNetBuffer::AppendRecvData(const char* data, int length) {
    if (data && length > 0)
        m_recv.append(data, static_cast<size_t>(length));
}

void KivoNetBuffer::RemoveRecvData(int n) {
    if (n <= 0 || static_cast<size_t>(n) > m_recv.size())
        return;
    m_recv.erase(0, static_cast<size_t>(n));
}

void KivoNetBuffer::AppendSendData(const char* data, int length) {
    if (data && length > 0)
        m_send.append(data, static_cast<size_t>(length));
}

int KivoNetBuffer::RemoveSendData(int n) {
    if (m_send.empty())
        return 0;
    if (n >= 0 && static_cast<size_t>(n) >= m_send.size()) {
        m_send.clear();
        return 0;
    }
    if (n > 0)
        m_send.erase(0, static_cast<size_t>(n));
    return static_cast<int>(m_send.size());
}

}  // namespace CONNECTION
}  // namespace KIVO
