// The "/large_room" API module. Its requests are not built yet: it binds its
// known names and answers each call without reaching the service.
#pragma once

#include "datacenter/kernel/route/kivo_api_stub_route.h"

namespace KIVO {

class KivoHallaLargeRoom : public KivoApiStubRoute {
  public:
    KivoHallaLargeRoom();
};

}  // namespace KIVO
