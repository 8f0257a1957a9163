#include "datacenter/kernel/modules/share/kivo_halla_share.h"

namespace KIVO {

KivoHallaShare::KivoHallaShare() : KivoApiStubRoute() {}

}  // namespace KIVO
