// The large room's record rules: which members a merge of a user object
// counts as changes, the defaults it falls back to, the role's notification
// type and the records' JSON form.
#include <string>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/large_room/large_room_cache.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace {

using KIVO::KivoHallaLargeRoomCache;
using KIVO::UTILS::KivoJsonParser;

std::string Json(KIVO::VariantMap map) {
    const kivo::strutf8 text = KIVO::BuildReqFromVariantMap(map, false, 0);
    return std::string(text.c_str(), text.size());
}

TEST(LargeRoomCache, MergeCountsPresentRightsAndResetsMissingNameAndRole) {
    KivoHallaLargeRoomCache::Attendee record;
    record.uid = 7;
    record.nick_name = "Bob";
    record.role = 1;
    record.login_timestamp = 99;
    // Every value repeats, but "camera" is present: one change.
    EXPECT_EQ(KIVO::MergeUserObject(
                  record, KivoJsonParser("{\"nick_name\":\"Bob\",\"role\":1,\"camera\":1}")),
              1);
    // No name, no role: both fall back ("" and 1); a changed mic is counted;
    // uid and login time are never taken from the object.
    record.mic = 0;
    record.role = 4;
    EXPECT_EQ(KIVO::MergeUserObject(record, KivoJsonParser("{\"uid\":8,\"login_timestamp\":5}")),
              3);
    EXPECT_EQ(record.nick_name, "");
    EXPECT_EQ(record.role, 1);
    EXPECT_EQ(record.mic, 1);
    EXPECT_EQ(record.uid, 7u);
    EXPECT_EQ(record.login_timestamp, 99);
}

TEST(LargeRoomCache, UpdateTakesOnlyPresentMembers) {
    KivoHallaLargeRoomCache::Attendee record;
    EXPECT_FALSE(KIVO::UpdateAttendeeFromJson(record, KivoJsonParser("{\"camera\":1}")));
    EXPECT_TRUE(KIVO::UpdateAttendeeFromJson(
        record, KivoJsonParser("{\"uid\":\"42\",\"onstage_state\":3,\"allow_chat\":0}")));
    EXPECT_EQ(record.uid, 42u);
    EXPECT_EQ(record.onstage_state, 3);
    EXPECT_EQ(record.allow_chat, 0);
    EXPECT_EQ(record.can_draw, 1);
}

TEST(LargeRoomCache, RoleToType) {
    const std::pair<int, int> cases[] = {{32, 2}, {4, 3}, {2, 4}, {0, 1}, {1, 1}, {8, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(KIVO::RoleToType(c.first), c.second) << c.first;
}

TEST(LargeRoomCache, NewCacheHoldsTheDefaults) {
    KivoHallaLargeRoomCache cache;
    EXPECT_EQ(Json(KIVO::TransAttendeeToMap(*cache.m_pSelf)),
              "{\"allow_chat\":1,\"camera\":1,\"can_draw\":1,\"can_share\":1,"
              "\"login_timestamp\":0,\"mic\":1,\"nick_name\":\"\",\"onstage_state\":1,"
              "\"onstage_timestamp\":0,\"role\":0,\"uid\":0,\"wait\":1}");
    EXPECT_TRUE(cache.m_attendees.empty());
    EXPECT_EQ(cache.m_onlineUserCount, 0u);
    KIVO::KivoHallaRax::OnlineList found;
    bool exist = false;
    EXPECT_TRUE(cache.m_pOnlineIndex->insertData(5, "Ann", exist));
    EXPECT_TRUE(
        cache.m_pOnlineIndex->searchData("an", found, 100, KIVO::KivoHallaRax::SearchTypePrefix));
    EXPECT_EQ(found.size(), 1u);
}

}  // namespace
