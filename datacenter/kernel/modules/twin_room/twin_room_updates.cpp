// The set handlers and invitations of the twin room modules: the relays to
// the service (room and user settings, invitations) and the hand-on of pushed
// room changes to the sequence serializers.
#include "datacenter/kernel/modules/twin_room/twin_room_module.h"
#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {

uint32_t TwinRoomModule::set_room_info(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, true, [this, api, params](uint32_t seq) {
        RelayRequest(seq, api, params, false, "SetRoomInfo");
    });
}

uint32_t TwinRoomModule::set_user_info(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, true, [this, api, params](uint32_t seq) {
        RelayRequest(seq, api, params, false, "SetUserInfo");
    });
}

uint32_t TwinRoomModule::invite_open(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, true, [this, api, params](uint32_t seq) {
        RelayRequest(seq, api, params, true, names_.invite_open_tag);
    });
}

uint32_t TwinRoomModule::respond_invite(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, true, [this, api, params](uint32_t seq) {
        RelayRequest(seq, api, params, true, names_.respond_invite_tag);
    });
}

uint32_t TwinRoomModule::HandStatus(uint32_t (TwinRoomModule::*handler)(const std::string&,
                                                                        const std::string&),
                                    const std::string& api,
                                    const std::string& params,
                                    bool* handed) {
    std::shared_ptr<TwinRoomModule> other = StatusHandOver();
    *handed = other != nullptr;
    return other ? ((*other).*handler)(api, params) : 0;
}

uint32_t TwinRoomModule::set_user_list_status(const std::string& api, const std::string& params) {
    bool handed = false;
    const uint32_t seq = HandStatus(&TwinRoomModule::set_user_list_status, api, params, &handed);
    if (handed)
        return seq;
    return Execute(__func__, api, params, false,
                   [this, params](uint32_t) { m_userListSerializer->RemoteNotify(params); });
}

uint32_t TwinRoomModule::set_user_status(const std::string& api, const std::string& params) {
    bool handed = false;
    const uint32_t seq = HandStatus(&TwinRoomModule::set_user_status, api, params, &handed);
    if (handed)
        return seq;
    return Execute(__func__, api, params, false,
                   [this, params](uint32_t) { m_userStatusSerializer->RemoteNotify(params); });
}

uint32_t TwinRoomModule::set_room_status(const std::string& api, const std::string& params) {
    bool handed = false;
    const uint32_t seq = HandStatus(&TwinRoomModule::set_room_status, api, params, &handed);
    if (handed)
        return seq;
    return Execute(__func__, api, params, false, [this, api, params](uint32_t seq) {
        Answer(seq, api, BuildRetJsonStr(0));
        m_roomStatusSerializer->RemoteNotify(params);
    });
}

}  // namespace KIVO
