#include "datacenter/kernel/modules/misc/kivo_halla_misc.h"

namespace KIVO {

KivoHallaMisc::KivoHallaMisc() : KivoHallaPassThrough("KivoAppMisc_Api") {}

}  // namespace KIVO
