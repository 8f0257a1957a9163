#include "datacenter/kernel/modules/base/kivo_halla_dc_base.h"

namespace KIVO {

KivoHallaDCBase::KivoHallaDCBase() : KivoApiStubRoute({"/base/init", "/base/uninit"}) {}

}  // namespace KIVO
