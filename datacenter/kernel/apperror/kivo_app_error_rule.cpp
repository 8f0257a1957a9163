/*
 * Fixed switch tables and one text builder, with no state between calls. The stale codes are a
 * subset of the session-ending ones: 13, 14 and 15 end a session but are never dropped as stale,
 * however old their request.
 */
#include "datacenter/kernel/apperror/kivo_app_error_rule.h"

#include "datacenter/kernel/request/kivo_request_builder.h"

namespace KIVO {

bool IsAppErrorCode(int code) {
    switch (static_cast<uint32_t>(code)) {
        case 1:
        case 13:
        case 14:
        case 15:
        case 19:
        case 20:
        case 21:
            return true;
        default:
            return false;
    }
}

bool IsStaleAppError(uint32_t login_seq, uint32_t seq, int code) {
    // With login_seq 8, code 19 from request 5 is stale, but from request 8 or 9 it is not.
    if (!(login_seq > seq || login_seq == 0))
        return false;
    switch (static_cast<uint32_t>(code)) {
        case 1:
        case 19:
        case 20:
        case 21:
            return true;
        default:
            return false;
    }
}

bool RoomModuleOfMeetingType(int type, RoomModule* module) {
    RoomModule chosen;
    switch (type) {
        case 1:
        case 4:
            chosen = RoomModule::MeetingRoom;
            break;
        case 2:
            chosen = RoomModule::Live;
            break;
        case 3:
            chosen = RoomModule::Edu1v1Room;
            break;
        case 5:
            chosen = RoomModule::LargeRoom;
            break;
        default:
            return false;
    }
    // A null module lets a caller just test the type; when the type is unknown, *module keeps its
    // old value.
    if (module)
        *module = chosen;
    return true;
}

std::string BuildAppErrorNotify(int code) {
    VariantMap data;
    data["code"] = code;
    data["message"] = std::string();
    VariantMap map;
    map["data"] = data;
    kivo::strutf8 text = BuildReqFromVariantMap(map, false, 0);
    return std::string(text.c_str(), text.size());
}

}  // namespace KIVO
