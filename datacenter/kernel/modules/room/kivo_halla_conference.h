// The "/room" API module. Only "/room/get_config" is served (the library's
// configuration request); its other names are bound and answered without
// reaching the service until their requests are built.
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/route/kivo_api_stub_route.h"

namespace KIVO {

class KivoHallaConference : public KivoApiStubRoute {
  public:
    KivoHallaConference();
    void RegisterRouterFunctions() override;

    // Takes a seq and hands it to the singleton's GetConfig on "halladc_mt".
    uint32_t GetConfig_Execute(const std::string& api, const std::string& params);
};

}  // namespace KIVO
