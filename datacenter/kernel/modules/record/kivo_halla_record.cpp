#include "datacenter/kernel/modules/record/kivo_halla_record.h"

namespace KIVO {

KivoHallaRecord::KivoHallaRecord() : KivoApiStubRoute() {}

}  // namespace KIVO
