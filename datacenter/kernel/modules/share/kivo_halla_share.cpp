#include "datacenter/kernel/modules/share/kivo_halla_share.h"

#include "datacenter/kernel/core/kivo_room_service_hooks.h"

namespace KIVO {

KivoHallaShare::KivoHallaShare() : KivoApiStubRoute() {}

void KivoHallaShare::CleanCache() {
    ShareCleanCache();
}

}  // namespace KIVO
