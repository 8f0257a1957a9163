#include "datacenter/kernel/modules/misc/kivo_halla_misc.h"

namespace KIVO {

uint32_t KivoHallaMisc::RouteExecute(const std::string& api, const std::string& params) {
    return StubExecute(api, params);
}

}  // namespace KIVO
