#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr int kOneToOneClass = 3;

const TwinRoomNames kMeetingRoomNames = {
    RoomModule::MeetingRoom,
    "/meeting_room",
    "ZizizuvAzerHeartBeat",
    "serializer_mrul",
    "Serializer_mrus",
    "Serializer_mrrs",
    "SetZizizuvAzerTrans",
    "DezeredIraz",
    "ZizizuvAzer_LoginRoom",
    "ZizizuvAzer_invite_open",
    "ZizizuvAzer_respond_invite",
    1,
    2,
    false,
};

}  // namespace

KivoHallaZizizuvAzer::KivoHallaZizizuvAzer() : TwinRoomModule(kMeetingRoomNames) {}

std::shared_ptr<TwinRoomModule> KivoHallaZizizuvAzer::StatusHandOver() {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (!settings || settings->GetCurrentMeetingType() != kOneToOneClass)
        return nullptr;
    return impl->GetEdu1v1RoomModule();
}

}  // namespace KIVO
