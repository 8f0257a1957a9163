// KIVO::KivoHallaLiveUser: one member of a live room, shared by the live-room
// module's current user and its lists.
//
// Setters report whether the record changed. ChangeRole on the local user's
// record (its ID is the settings store's numeric user ID) also stores the
// role in the settings and tells the live-room module, which restarts its
// heartbeat for the new role. Not thread-safe: used on "halladc_mt" only.
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

class KivoHallaLiveUser {
  public:
    explicit KivoHallaLiveUser(uint64_t uid) : uid_(uid) {}

    // Role 2 (audience) also sets camera, mic and share to 1 and leaves the live.
    bool ChangeRole(int role);
    // Roles 1, 8 and 32.
    bool IsKeyRole() const;
    bool SetJoinLiveState(int state);
    // Zero camera, mic, share and times mean "keep"; nick name and join-live
    // state are always taken. True when a name, role or state changed.
    bool SetValue(const std::string& nick_name,
                  int role,
                  int camera,
                  int mic,
                  int share,
                  int join_live_state,
                  uint64_t upgrade_to_guest_time,
                  uint64_t join_live_time);
    // With `own_keys` "uid"/"nick_name", else "target_uid"/"target_name".
    VariantMap GetUserInfoMap(bool own_keys) const;
    bool SetNickname(const std::string& nick_name);
    bool EnableCamera(int state);
    bool EnableMic(int state);
    bool EnableShare(int state);
    bool SetUpgradeGuestTime(uint64_t time);
    bool SetJoinLiveTime(uint64_t time);

    uint64_t uid() const { return uid_; }
    int role() const { return role_; }
    const std::string& nick_name() const { return nick_name_; }
    int camera() const { return camera_; }
    int mic() const { return mic_; }
    int share() const { return share_; }
    int join_live_state() const { return join_live_state_; }
    uint64_t upgrade_to_guest_time() const { return upgrade_to_guest_time_; }
    uint64_t join_live_time() const { return join_live_time_; }

  private:
    const uint64_t uid_;
    int role_ = 0;
    std::string nick_name_;
    int camera_ = 1;
    int mic_ = 1;
    int share_ = 1;
    int join_live_state_ = 0;
    uint64_t upgrade_to_guest_time_ = 0;
    uint64_t join_live_time_ = 0;
};

}  // namespace KIVO
