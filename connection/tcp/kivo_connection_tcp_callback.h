// What a user of the plain TCP client implements. All calls arrive on the I/O
// task on whose thread Connect ran.
#pragma once

#include <string>

#include "base/base_export.h"

namespace KIVO {
namespace CONNECTION {

class KIVO_BASE_API IKivoConnectionTcpCallback {
  public:
    virtual ~IKivoConnectionTcpCallback() {}
    virtual void OnConnected(bool success) = 0;
    // One chunk as the socket read it; there is no framing.
    virtual void OnRecive(const std::string& data) = 0;
    // The peer closed or the connection failed; not called for DisConnect.
    virtual void OnClose() = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
