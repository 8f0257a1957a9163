#include "datacenter/kernel/modules/plugin/kivo_halla_plugin.h"

namespace KIVO {

uint32_t KivoHallaPlugin::RouteExecute(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}

}  // namespace KIVO
