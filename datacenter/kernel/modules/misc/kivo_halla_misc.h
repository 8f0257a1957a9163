// KIVO::KivoHallaMisc: the "/misc" module. Every name under the prefix goes
// to the room service under the same path, with the common fields; see
// KivoHallaPassThrough.
#pragma once

#include "datacenter/kernel/modules/common/room_family_pass_through.h"

namespace KIVO {

class KivoHallaMisc : public KivoHallaPassThrough {
  public:
    KivoHallaMisc();
};

}  // namespace KIVO
