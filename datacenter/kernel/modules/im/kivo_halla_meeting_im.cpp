#include "datacenter/kernel/modules/im/kivo_halla_meeting_im.h"

namespace KIVO {

KivoHallaMeetingIM::KivoHallaMeetingIM() : KivoApiStubRoute() {}

}  // namespace KIVO
