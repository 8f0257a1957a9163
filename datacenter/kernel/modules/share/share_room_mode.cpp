#include "datacenter/kernel/modules/share/share_room_mode.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {
namespace {

// The room modules gain their direct entry points (set_room_info,
// SetRoomMode) one by one; until a module has its own, the call goes through
// its route table under the same name, which answers the same way.
template <class M, class = void>
struct HasSetRoomInfo : std::false_type {};
template <class M>
struct HasSetRoomInfo<
    M,
    std::void_t<decltype(std::declval<M&>().set_room_info(std::string(), std::string()))>>
    : std::true_type {};

template <class M, class = void>
struct HasSetRoomMode : std::false_type {};
template <class M>
struct HasSetRoomMode<
    M,
    std::void_t<decltype(std::declval<M&>().SetRoomMode(std::string(), std::string()))>>
    : std::true_type {};

template <class M>
uint32_t CallSetRoomInfo(M& module, const std::string& api, const std::string& params) {
    if constexpr (HasSetRoomInfo<M>::value)
        return module.set_room_info(api, params);
    else
        return module.RouteExecute(api, params);
}

template <class M>
uint32_t CallSetRoomMode(M& module, const std::string& api, const std::string& params) {
    if constexpr (HasSetRoomMode<M>::value)
        return module.SetRoomMode(api, params);
    else
        return module.RouteExecute(api, params);
}

uint32_t Unavailable(const std::string& api) {
    const uint32_t seq = GetNextSeq();
    PostAnswer(seq, api, BuildRetJsonStr(-6));
    return seq;
}

}  // namespace

const char* ShareRoomModeApi(int type) {
    switch (type) {
        case 1:
        case 4:
            return "/meeting_room/set_room_info";
        case 2:
            return "/live_room/set_room_mode";
        case 3:
            return "/edu_1v1_room/set_room_info";
        case 5:
            return "/large_room/set_room_info";
        default:
            return "";
    }
}

uint32_t ShareHandRoomMode(int type, const std::string& api, const std::string& params) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl)
        return Unavailable(api);
    switch (type) {
        case 1:
        case 4:
            if (auto module = impl->GetMeetingRoomModule())
                return CallSetRoomInfo(*module, api, params);
            break;
        case 2:
            if (auto module = impl->GetLiveRoomModule())
                return CallSetRoomMode(*module, api, params);
            break;
        case 3:
            if (auto module = impl->GetEdu1v1RoomModule())
                return CallSetRoomInfo(*module, api, params);
            break;
        case 5:
            if (auto module = impl->GetLargeRoomModule())
                return CallSetRoomInfo(*module, api, params);
            break;
        default:
            break;
    }
    return Unavailable(api);
}

}  // namespace KIVO
