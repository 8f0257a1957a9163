// The "/edu_1v1_room" API module: the twin room design (TwinRoomModule) under
// the one-to-one class's names. Its login, heartbeat and attendee-list
// requests carry only the user and room of the common fields, and new
// attendee records start with "can_draw" 0.
#pragma once

#include "datacenter/kernel/modules/twin_room/twin_room_module.h"

namespace KIVO {

using KivoHallaEdu1v1RoomCache = TwinRoomCache;

class KivoHallaEdu1v1Room : public TwinRoomModule {
  public:
    KivoHallaEdu1v1Room();

    void SetEdu1v1RoomTrans(RoomStatus from, RoomStatus to) { SetTrans(from, to); }
};

}  // namespace KIVO
