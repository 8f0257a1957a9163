#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"

#include "datacenter/kernel/core/kivo_room_service_hooks.h"

namespace KIVO {

KivoHallaLargeRoom::KivoHallaLargeRoom() : KivoApiStubRoute() {}

void KivoHallaLargeRoom::login(const std::string& text) {
    RoomModuleLogin(RoomModule::LargeRoom, text);
}

void KivoHallaLargeRoom::Reset() {
    RoomModuleReset(RoomModule::LargeRoom);
}

}  // namespace KIVO
