#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"

namespace KIVO {

KivoHallaLargeRoom::KivoHallaLargeRoom() : KivoApiStubRoute() {}

}  // namespace KIVO
