#include "datacenter/kernel/modules/room/room_attend_modules.h"

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"

namespace KIVO {

void LoginRoomModule(int meeting_type, const std::string& text) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    switch (meeting_type) {
        case 1:
            if (auto module = impl.GetMeetingRoomModule())
                module->login(text);
            break;
        case 3:
            if (auto module = impl.GetEdu1v1RoomModule())
                module->login(text);
            break;
        case 5:
            if (auto module = impl.GetLargeRoomModule())
                module->login(text);
            break;
        default:
            break;
    }
}

void SetLiveCurrentUser(uint64_t uid, int role, const std::string& name) {
    if (auto module = KivoHallaDCImpl::Instance().GetLiveRoomModule())
        module->SetCurrentUserInfo(uid, role, name);
}

void CleanShareCache() {
    if (auto module = KivoHallaDCImpl::Instance().GetShareModule())
        module->CleanCache();
}

}  // namespace KIVO
