#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"

#include "datacenter/kernel/core/kivo_room_service_hooks.h"

namespace KIVO {

KivoHallaLive::KivoHallaLive() : KivoApiStubRoute() {}

void KivoHallaLive::SetCurrentUserInfo(uint64_t uid, int role, const std::string& name) {
    LiveRoomSetCurrentUser(uid, role, name);
}

void KivoHallaLive::Reset() {
    RoomModuleReset(RoomModule::Live);
}

}  // namespace KIVO
