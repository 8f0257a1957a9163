#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"

namespace KIVO {

KivoHallaLive::KivoHallaLive() : KivoApiStubRoute() {}

}  // namespace KIVO
