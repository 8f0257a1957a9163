// The "/share" API module. Its requests are not built yet: it binds its
// known names and answers each call without reaching the service.
#pragma once

#include "datacenter/kernel/route/kivo_api_stub_route.h"

namespace KIVO {

class KivoHallaShare : public KivoApiStubRoute {
  public:
    KivoHallaShare();

    // Clears the cached share list and the sequence serializers; cannot
    // fail. Until the module is built the call is only recorded through the
    // room-service hooks.
    void CleanCache();
};

}  // namespace KIVO
