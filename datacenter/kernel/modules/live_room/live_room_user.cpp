#include "datacenter/kernel/modules/live_room/live_room_user.h"

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr int kAudienceRole = 2;

bool TakeNonZero(int& field, int value) {
    if (value == 0 || value == field)
        return false;
    field = value;
    return true;
}

}  // namespace

bool KivoHallaLiveUser::ChangeRole(int role) {
    if (role == role_)
        return false;
    role_ = role;
    if (role == kAudienceRole) {
        camera_ = 1;
        mic_ = 1;
        share_ = 1;
        join_live_state_ = 0;
    }
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (settings && settings->GetUintUserIDNew() == uid_) {
        settings->SetUserRole(role);
        if (std::shared_ptr<KivoHallaLive> live = impl->GetLiveRoomModule())
            live->OnCurrentUserRoleChange();
    }
    return true;
}

bool KivoHallaLiveUser::IsKeyRole() const {
    return role_ == 1 || role_ == 8 || role_ == 32;
}

bool KivoHallaLiveUser::SetJoinLiveState(int state) {
    if (state == join_live_state_)
        return false;
    join_live_state_ = state;
    return true;
}

bool KivoHallaLiveUser::SetValue(const std::string& nick_name,
                                 int role,
                                 int camera,
                                 int mic,
                                 int share,
                                 int join_live_state,
                                 uint64_t upgrade_to_guest_time,
                                 uint64_t join_live_time) {
    bool changed = SetNickname(nick_name);
    changed = ChangeRole(role) || changed;
    changed = TakeNonZero(camera_, camera) || changed;
    changed = TakeNonZero(mic_, mic) || changed;
    changed = TakeNonZero(share_, share) || changed;
    changed = SetJoinLiveState(join_live_state) || changed;
    if (upgrade_to_guest_time != 0)
        upgrade_to_guest_time_ = upgrade_to_guest_time;
    if (join_live_time != 0)
        join_live_time_ = join_live_time;
    return changed;
}

VariantMap KivoHallaLiveUser::GetUserInfoMap(bool own_keys) const {
    VariantMap map;
    map[own_keys ? "uid" : "target_uid"] = static_cast<unsigned long long>(uid_);
    map[own_keys ? "nick_name" : "target_name"] = nick_name_;
    map["role"] = role_;
    map["join_live_state"] = join_live_state_;
    map["camera"] = camera_;
    map["mic"] = mic_;
    map["enable_share"] = share_;
    map["upgrade_to_guest_time"] = static_cast<unsigned long long>(upgrade_to_guest_time_);
    if (join_live_time_ != 0)
        map["join_live_time"] = static_cast<unsigned long long>(join_live_time_);
    return map;
}

bool KivoHallaLiveUser::SetNickname(const std::string& nick_name) {
    if (nick_name == nick_name_)
        return false;
    nick_name_ = nick_name;
    return true;
}

bool KivoHallaLiveUser::EnableCamera(int state) {
    return TakeNonZero(camera_, state);
}

bool KivoHallaLiveUser::EnableMic(int state) {
    return TakeNonZero(mic_, state);
}

bool KivoHallaLiveUser::EnableShare(int state) {
    return TakeNonZero(share_, state);
}

bool KivoHallaLiveUser::SetUpgradeGuestTime(uint64_t time) {
    if (time == upgrade_to_guest_time_)
        return false;
    upgrade_to_guest_time_ = time;
    return true;
}

bool KivoHallaLiveUser::SetJoinLiveTime(uint64_t time) {
    if (time == join_live_time_)
        return false;
    join_live_time_ = time;
    return true;
}

}  // namespace KIVO
