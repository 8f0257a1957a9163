// The per-user facade of the plain TCP client. An ordinary object: each one
// owns its own client. Create, use and destroy it on one I/O task's thread;
// callbacks arrive there.
#pragma once

#include <memory>
#include <string>

#include "base/base_export.h"
#include "connection/tcp/kivo_connection_tcp_callback.h"

namespace KIVO {
namespace CONNECTION {

class TcpImpl;

class KIVO_BASE_API KivoConnectionTcp {
  public:
    KivoConnectionTcp();
    virtual ~KivoConnectionTcp();

    unsigned Init();
    void UnInit();
    void SetCallback(IKivoConnectionTcpCallback* callback);
    // 0 when started, else 7000001.
    unsigned Connect(const std::string& host, int port, int timeout_ms);
    unsigned DisConnect();
    // 0 when accepted, else 7000003.
    unsigned Send(const std::string& data);
    // Drops buffered bytes and closes, like DisConnect.
    void Close();

  private:
    std::unique_ptr<TcpImpl> m_impl;
};

}  // namespace CONNECTION
}  // namespace KIVO
