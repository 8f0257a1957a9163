#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"

#include "datacenter/kernel/core/kivo_room_service_hooks.h"

namespace KIVO {

KivoHallaZizizuvAzer::KivoHallaZizizuvAzer() : KivoApiStubRoute() {}

void KivoHallaZizizuvAzer::login(const std::string& text) {
    RoomModuleLogin(RoomModule::MeetingRoom, text);
}

void KivoHallaZizizuvAzer::Reset() {
    RoomModuleReset(RoomModule::MeetingRoom);
}

}  // namespace KIVO
