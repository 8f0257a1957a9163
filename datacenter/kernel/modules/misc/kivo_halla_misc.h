// The "/misc" pass-through module: every name under the prefix goes to
// the service with the common fields. The pass-through is not built yet, so
// each call is answered without reaching the service.
#pragma once

#include "datacenter/kernel/route/kivo_api_stub_route.h"

namespace KIVO {

class KivoHallaMisc : public KivoApiStubRoute {
  public:
    KivoHallaMisc() = default;
    uint32_t RouteExecute(const std::string& api, const std::string& params) override;
};

}  // namespace KIVO
