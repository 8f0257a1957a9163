// KIVO::CONNECTION::KivoNetBuffer: the byte queues of a stream socket client,
// bytes received but not yet parsed and bytes queued but not yet written.
// A plain value owned by one client; not thread-safe.
#pragma once

#include <string>

#include "base/base_export.h"

namespace KIVO {
namespace CONNECTION {

class KIVO_BASE_API KivoNetBuffer {
  public:
    void AppendRecvData(const char* data, int length);
    std::string& GetRecvData() { return m_recv; }
    const std::string& GetRecvData() const { return m_recv; }
    // Drops the first n bytes; n larger than the buffer (or negative) drops
    // nothing.
    void RemoveRecvData(int n);
    void ClearRecvData() { m_recv.clear(); }

    void AppendSendData(const char* data, int length);
    // Drops the n bytes just written and returns the bytes left; n at or
    // beyond the length empties the buffer.
    int RemoveSendData(int n);
    std::string& GetSendData() { return m_send; }
    const std::string& GetSendData() const { return m_send; }
    void ClearSendData() { m_send.clear(); }

  private:
    std::string m_recv;
    std::string m_send;
};

}  // namespace CONNECTION
}  // namespace KIVO
