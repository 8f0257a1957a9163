// A module whose requests are not built yet: it binds its names and answers
// each call once, on the main task, without reaching the service.
//
// Parameters that are not JSON are answered -2 after the error line "API
// ERROR Invalid Params, ..."; valid ones -6 "execute failed". Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {

class KivoApiStubRoute : public KivoApiRoute {
  public:
    void RegisterRouterFunctions() override;

  protected:
    explicit KivoApiStubRoute(std::vector<std::string> names = {});
    uint32_t StubExecute(const std::string& api, const std::string& params);

  private:
    std::vector<std::string> names_;
};

}  // namespace KIVO
