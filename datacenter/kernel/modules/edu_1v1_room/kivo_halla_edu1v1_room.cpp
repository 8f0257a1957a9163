#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"

#include "datacenter/kernel/core/kivo_room_service_hooks.h"

namespace KIVO {

KivoHallaEdu1v1Room::KivoHallaEdu1v1Room() : KivoApiStubRoute() {}

void KivoHallaEdu1v1Room::login(const std::string& text) {
    RoomModuleLogin(RoomModule::Edu1v1Room, text);
}

void KivoHallaEdu1v1Room::Reset() {
    RoomModuleReset(RoomModule::Edu1v1Room);
}

}  // namespace KIVO
