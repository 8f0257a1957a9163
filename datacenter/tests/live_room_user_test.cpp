// The live-room member record: what each setter takes and reports, and the
// record form the notifications carry.
#include <gtest/gtest.h>

#include "datacenter/kernel/modules/live_room/live_room_user.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace {

using KIVO::KivoHallaLiveUser;

// Goes through the same builder that turns variant maps into request text, so a test compares the
// whole record at once: a missing, extra or renamed key shows up as well as a wrong value. The
// size is passed on, so the copy does not depend on a terminator.
std::string Form(const KivoHallaLiveUser& user, bool own_keys) {
    KIVO::VariantMap map = user.GetUserInfoMap(own_keys);
    const kivo::strutf8 text = KIVO::BuildReqFromVariantMap(map, false, 0);
    return std::string(text.c_str(), text.size());
}

TEST(LiveRoomUser, AudienceRoleResetsMediaAndLive) {
    KivoHallaLiveUser user(7);
    EXPECT_TRUE(user.ChangeRole(1));
    EXPECT_TRUE(user.EnableCamera(2));
    EXPECT_TRUE(user.SetJoinLiveState(2));
    // Setting the role the user already has reports no change.
    EXPECT_FALSE(user.ChangeRole(1));
    // Moving to role 2 puts back the two states set above: camera from 2 to 1, join-live from 2 to
    // 0.
    EXPECT_TRUE(user.ChangeRole(2));
    EXPECT_EQ(user.camera(), 1);
    EXPECT_EQ(user.join_live_state(), 0);
    EXPECT_TRUE(user.IsKeyRole() == false);
    for (int role : {1, 8, 32}) {
        user.ChangeRole(role);
        EXPECT_TRUE(user.IsKeyRole()) << role;
    }
}

TEST(LiveRoomUser, SetValueKeepsZerosAndIgnoresTimesForChange) {
    KivoHallaLiveUser user(7);
    EXPECT_TRUE(user.SetValue("Ann", 1, 2, 0, 0, 2, 0, 0));
    EXPECT_EQ(user.camera(), 2);
    EXPECT_EQ(user.mic(), 1);
    // Only the times differ: stored, not reported.
    EXPECT_FALSE(user.SetValue("Ann", 1, 0, 0, 0, 2, 50, 60));
    // Both times were stored although the call returned false, so a caller cannot take false to
    // mean that the record is untouched.
    EXPECT_EQ(user.upgrade_to_guest_time(), 50u);
    EXPECT_EQ(user.join_live_time(), 60u);
    // An empty name and join-live state 0 are taken.
    EXPECT_TRUE(user.SetValue("", 1, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(user.nick_name(), "");
    EXPECT_EQ(user.join_live_state(), 0);
    // The call above passed a join time of 0 and the old 60 stayed, unlike join-live state, where
    // 0 overwrote the 2.
    EXPECT_EQ(user.join_live_time(), 60u);

    // Each field alone is a change.
    const struct {
        const char* name;
        int role, camera, mic, share, join;
    } alone[] = {{"Bea", 1, 0, 0, 0, 0}, {"", 32, 0, 0, 0, 0}, {"", 1, 2, 0, 0, 0},
                 {"", 1, 0, 2, 0, 0},   {"", 1, 0, 0, 2, 0}, {"", 1, 0, 0, 0, 1}};
    // A camera, mic or share of 0 leaves the stored value alone, so against the base record below
    // each row changes one field only. The row with camera 2, for example, passes mic 0 and share
    // 0, and both stay at 1.
    for (const auto& c : alone) {
        KivoHallaLiveUser fresh(8);
        fresh.SetValue("", 1, 1, 1, 1, 0, 0, 0);
        EXPECT_TRUE(fresh.SetValue(c.name, c.role, c.camera, c.mic, c.share, c.join, 0, 0))
            << c.name << c.role << c.camera << c.mic << c.share << c.join;
        // The same values again are no change, which shows that the first call stored them.
        EXPECT_FALSE(fresh.SetValue(c.name, c.role, c.camera, c.mic, c.share, c.join, 0, 0));
    }
}

TEST(LiveRoomUser, RecordFormLeavesOutAZeroJoinTime) {
    KivoHallaLiveUser user(9);
    user.SetNickname("Bo");
    EXPECT_EQ(Form(user, false),
              "{\"camera\":1,\"enable_share\":1,\"join_live_state\":0,\"mic\":1,\"role\":0,"
              "\"target_name\":\"Bo\",\"target_uid\":9,\"upgrade_to_guest_time\":0}");
    // With a join time of 4 the key appears; at 0 it was left out, while upgrade_to_guest_time is
    // written even as 0.
    user.SetJoinLiveTime(4);
    EXPECT_EQ(Form(user, true),
              "{\"camera\":1,\"enable_share\":1,\"join_live_state\":0,\"join_live_time\":4,"
              "\"mic\":1,\"nick_name\":\"Bo\",\"role\":0,\"uid\":9,\"upgrade_to_guest_time\":0}");
}

}  // namespace
