#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

namespace KIVO {

KivoHallaConference::KivoHallaConference()
    : KivoApiStubRoute({"/room/attend", "/room/quit", "/room/end", "/room/get_config"}) {}

}  // namespace KIVO
