#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"

namespace KIVO {

KivoHallaEdu1v1Room::KivoHallaEdu1v1Room() : KivoApiStubRoute() {}

}  // namespace KIVO
