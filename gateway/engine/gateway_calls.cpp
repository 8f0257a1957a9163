/*
 * Forwards the engine side's calls, notices and answers to the gateway singleton, and builds API
 * paths from room types.
 */
#include "gateway/engine/gateway_calls.h"

#include "gateway/core/sv_gateway_impl.h"

namespace KIVO {
namespace GATEWAY {

void RunInternally(const std::string& api, const std::string& params) {
    // Number 0 makes Execute take a new one; the call is posted, so it has not run when this
    // returns.
    SVGatewayImpl::Get()->Execute(api, params, false, 0, true);
}

void Notify(const std::string& name, const std::string& json) {
    SVGatewayImpl::Get()->NotifyCallback(name, json);
}

void Answer(uint32_t seq, const std::string& api, const std::string& result) {
    SVGatewayImpl::Get()->ExecuteCallback(seq, api, result);
}

std::string RoomFamilyApi(int32_t room_type, const char* method) {
    const char* family = nullptr;
    switch (room_type) {
        case 1:
        case 4:
            family = "/meeting_room/";
            break;
        case 2:
            family = "/live_room/";
            break;
        case 3:
            family = "/edu_1v1_room/";
            break;
        case 5:
            family = "/large_room/";
            break;
        default:
            return std::string();
    }
    // Type 4 with "get_attendee_list" gives "/meeting_room/get_attendee_list"; the method text is
    // appended unchecked.
    return std::string(family) + method;
}

}  // namespace GATEWAY
}  // namespace KIVO
