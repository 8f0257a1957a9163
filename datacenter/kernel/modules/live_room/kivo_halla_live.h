// The "/live_room" API module. Its requests are not built yet: it binds its
// known names and answers each call without reaching the service.
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/route/kivo_api_stub_route.h"

namespace KIVO {

class KivoHallaLive : public KivoApiStubRoute {
  public:
    KivoHallaLive();

    // The live room's current user. Until the module is built the call is
    // only recorded through the room-service hooks.
    void SetCurrentUserInfo(uint64_t uid, int role, const std::string& name);
    // Back to not logged in; cannot fail. Recorded through the hooks.
    void Reset();
};

}  // namespace KIVO
