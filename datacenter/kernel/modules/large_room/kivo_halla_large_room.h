// The "/large_room" API module. Its requests are not built yet: it binds its
// known names and answers each call without reaching the service.
#pragma once

#include <string>

#include "datacenter/kernel/route/kivo_api_stub_route.h"

namespace KIVO {

class KivoHallaLargeRoom : public KivoApiStubRoute {
  public:
    KivoHallaLargeRoom();

    // Logs the module into the room of a successful attend; `text` is
    // {"data":{"room":...,"user":...}}. Until the module is built the call
    // is only recorded through the room-service hooks.
    void login(const std::string& text);
    // Back to not logged in; cannot fail. Recorded through the hooks.
    void Reset();
};

}  // namespace KIVO
