#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"

namespace KIVO {

KivoHallaZizizuvAzer::KivoHallaZizizuvAzer() : KivoApiStubRoute() {}

}  // namespace KIVO
