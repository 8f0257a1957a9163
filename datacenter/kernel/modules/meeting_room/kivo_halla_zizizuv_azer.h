// The "/meeting_room" API module: the twin room design (TwinRoomModule) under
// the meeting room's names. While the current meeting type is 3 it hands the
// three pushed-status names to the one-to-one class module, since the
// gateway sends the meeting-room names in every room type.
#pragma once

#include <memory>

#include "datacenter/kernel/modules/twin_room/twin_room_module.h"

namespace KIVO {

using KivoHallaZizizuvAzerCache = TwinRoomCache;

class KivoHallaZizizuvAzer : public TwinRoomModule {
  public:
    KivoHallaZizizuvAzer();

    void SetZizizuvAzerTrans(RoomStatus from, RoomStatus to) { SetTrans(from, to); }

  protected:
    std::shared_ptr<TwinRoomModule> StatusHandOver() override;
};

}  // namespace KIVO
