// The member record of the older "/room" operations: reading a member
// object, the JSON member result, and the look-ups over a selection.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/kivo_halla_user_info.h"
#include "datacenter/kernel/modules/room/room_older_slot_call.h"

namespace {

using KIVO::KivoHallaConference;
using KIVO::UTILS::KivoJsonParser;

// The text goes through the real parser and KIVO::ReadUserInfo, so these tests cover both
// together. The record comes back by value and its text fields are arrays inside it, so nothing
// refers to the temporary parser after the return.
KivoHallaUserInfo Read(const std::string& json) {
    return KIVO::ReadUserInfo(KivoJsonParser(json.c_str()));
}

// Starts from KIVO::ZeroUserInfo because the fields not set here would otherwise hold
// indeterminate values. With uid 0 the record plays the unregistered member, who is told apart by
// address.
KivoHallaUserInfo Member(unsigned long long uid, const char* email, bool is_user = true) {
    KivoHallaUserInfo info = KIVO::ZeroUserInfo();
    info.uid = uid;
    KIVO::CopyUserText(info.email, email);
    info.is_user = is_user;
    return info;
}

// Two defaults are not zero: a missing is_user reads as true, and a missing selected_status reads
// as kKivoHallaDCUserUnselected, which the member result further down prints as 2.
TEST(RoomMemberRecord, OnlyUidGivesTheDefaults) {
    KivoHallaUserInfo info = Read("{\"uid\":42}");
    EXPECT_EQ(info.uid, 42u);
    EXPECT_TRUE(info.is_user);
    EXPECT_EQ(info.selected_status, kKivoHallaDCUserUnselected);
    EXPECT_EQ(static_cast<int>(info.bind_status), 0);
    EXPECT_EQ(static_cast<int>(info.version), 0);
    EXPECT_EQ(static_cast<int>(info.service_mode), 0);
    EXPECT_EQ(info.department_id, 0u);
    EXPECT_EQ(info.company_id, 0u);
    EXPECT_EQ(info.remaining_time, 0u);
    EXPECT_FALSE(info.is_admin);
    EXPECT_FALSE(info.can_modify);
    for (const char* text :
         {info.nick_name, info.wechat_name, info.department_name, info.company_name,
          info.country_code, info.cellphone, info.email, info.short_name}) {
        EXPECT_STREQ(text, "");
    }
}

// Numbers and booleans are accepted both plain and as text: uid, department_id and can_modify are
// quoted here, company_id is not. The uid is the largest 64-bit value, which a detour through a
// signed integer or a double would change.
TEST(RoomMemberRecord, ReadsEveryKeyAndDecimalTexts) {
    KivoHallaUserInfo info = Read(
        "{\"uid\":\"18446744073709551615\",\"nick_name\":\"Ann\",\"wechat_name\":\"w\","
        "\"is_user\":false,\"department_id\":\"77\",\"department_name\":\"Dept\","
        "\"company_id\":9,\"company_name\":\"Co\",\"country_code\":\"+86\",\"cellphone\":\"1\","
        "\"email\":\"a@b.c\",\"short_name\":\"A\",\"is_admin\":true,\"can_modify\":\"true\","
        "\"selected_status\":1,\"bind_status\":-3,\"version\":5,\"service_mode\":6,"
        "\"remaining_time\":600}");
    EXPECT_EQ(info.uid, 18446744073709551615ull);
    EXPECT_STREQ(info.nick_name, "Ann");
    EXPECT_STREQ(info.wechat_name, "w");
    EXPECT_FALSE(info.is_user);
    EXPECT_EQ(info.department_id, 77u);
    EXPECT_STREQ(info.department_name, "Dept");
    EXPECT_EQ(info.company_id, 9u);
    EXPECT_STREQ(info.company_name, "Co");
    EXPECT_STREQ(info.country_code, "+86");
    EXPECT_STREQ(info.cellphone, "1");
    EXPECT_STREQ(info.email, "a@b.c");
    EXPECT_STREQ(info.short_name, "A");
    EXPECT_TRUE(info.is_admin);
    EXPECT_TRUE(info.can_modify);
    EXPECT_EQ(static_cast<int>(info.selected_status), 1);
    EXPECT_EQ(static_cast<int>(info.bind_status), -3);
    EXPECT_EQ(static_cast<int>(info.version), 5);
    EXPECT_EQ(static_cast<int>(info.service_mode), 6);
    EXPECT_EQ(info.remaining_time, 600u);
}

TEST(RoomMemberRecord, LongTextsAreCutOnACharacterBoundary) {
    // 126 ASCII bytes then a two-byte character that would straddle the end.
    std::string name(126, 'x');
    // The escape \xA9 ends before the t because t is no hex digit; a letter from a to f there
    // would be taken into the escape.
    name += "\xC3\xA9tail";
    KivoHallaUserInfo info = Read("{\"nick_name\":\"" + name + "\"}");
    // The field holds 127 bytes and a terminator. Byte 127 would be \xC3 without its second half,
    // so the cut moves back to 126 and the rest of the name goes with it.
    EXPECT_EQ(std::strlen(info.nick_name), 126u);
    // Exactly 127 bytes fit whole.
    std::string exact(127, 'y');
    info = Read("{\"email\":\"" + exact + "\"}");
    // Building a string from the field stops at the terminator, so equality also shows that the
    // 127 bytes are closed and do not run on into the next field.
    EXPECT_EQ(std::string(info.email), exact);
}

// A result without members keeps its shape: a null array with count 0 prints member_count 0 and an
// empty list next to the error, not a bare ret object.
TEST(RoomMemberRecord, MemberResultWithoutMembers) {
    std::string text = KIVO::room_older::PrintResult(
        KivoHallaConference::TransMembersFromStructToVMAP(-2, nullptr, 0));
    EXPECT_EQ(text,
              "{\"member_count\":0,\"member_list\":[],"
              "\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}");
}

TEST(RoomMemberRecord, MemberResultListsEveryFieldInKeyOrder) {
    KivoHallaUserInfo members[2] = {Read("{\"uid\":5,\"email\":\"e@x\",\"company_id\":3}"),
                                    Read("{\"uid\":6,\"is_user\":false,\"bind_status\":4}")};
    // The array is on the stack, so the conversion may read it but must not free it. That differs
    // from the Notify functions, which take over a new[] array of members.
    std::string text = KIVO::room_older::PrintResult(
        KivoHallaConference::TransMembersFromStructToVMAP(0, members, 2));
    KivoJsonParser json(text.c_str());
    ASSERT_TRUE(json.IsValid()) << text;
    EXPECT_EQ(static_cast<unsigned>(json["member_count"]), 2u);
    ASSERT_EQ(json["member_list"].GetSize(), 2u);
    // The keys come out in alphabetical order, whatever order the input had, which is why the
    // whole text can be compared. A new field in the record changes this text at its sorted place.
    EXPECT_EQ(json["member_list"][0u].GetContent(),
              "{\"bind_status\":0,\"can_modify\":false,\"cellphone\":\"\",\"company_id\":3,"
              "\"company_name\":\"\",\"country_code\":\"\",\"department_id\":0,"
              "\"department_name\":\"\",\"email\":\"e@x\",\"is_admin\":false,\"is_user\":true,"
              "\"nick_name\":\"\",\"remaining_time\":0,\"selected_status\":2,"
              "\"service_mode\":0,\"short_name\":\"\",\"uid\":5,\"version\":0,"
              "\"wechat_name\":\"\"}");
    EXPECT_EQ(static_cast<int>(json["member_list"][1u]["bind_status"]), 4);
    EXPECT_FALSE(static_cast<bool>(json["member_list"][1u]["is_user"]));
    EXPECT_EQ(json["ret"].GetContent(), "{\"code\":0,\"message\":\"succeed\"}");
}

TEST(RoomMemberRecord, LookUpsInTheSelection) {
    std::vector<KivoHallaUserInfo> list = {Member(7, "Big@x.org"), Member(0, "u@x.org")};
    EXPECT_TRUE(KivoHallaConference::FindUserIDFromSelected(7, list));
    // Uid 0 is compared like any other number, so a hit on it says that some unregistered record
    // is in the list, not which one.
    EXPECT_TRUE(KivoHallaConference::FindUserIDFromSelected(0, list));
    EXPECT_FALSE(KivoHallaConference::FindUserIDFromSelected(8, list));
    EXPECT_TRUE(KivoHallaConference::FindUserEmailFromSelected("Big@x.org", list));
    EXPECT_FALSE(KivoHallaConference::FindUserEmailFromSelected("big@x.org", list));
    EXPECT_FALSE(KivoHallaConference::FindUserEmailFromSelected("u@x.or", list));
    EXPECT_FALSE(KivoHallaConference::FindUserEmailFromSelected("", list));
}

TEST(RoomMemberRecord, UnselectRemovesOnlyTheFirstUnregisteredMatch) {
    std::vector<KivoHallaUserInfo> list = {Member(9, "m@x"), Member(0, "m@x", false),
                                           Member(0, "m@x"), Member(0, "m@x"), Member(0, "o@x")};
    // A match needs uid 0, the same address and the same is_user. Index 0 fails on its uid, index
    // 1 on its flag, index 2 is removed, and its twin at index 3 moves down to 2.
    EXPECT_TRUE(KivoHallaConference::UnselectUnRegisterMember(list, Member(0, "m@x")));
    ASSERT_EQ(list.size(), 4u);
    // The registered record and the one with another user flag stay.
    EXPECT_EQ(list[0].uid, 9u);
    EXPECT_FALSE(list[1].is_user);
    EXPECT_STREQ(list[2].email, "m@x");
    EXPECT_STREQ(list[3].email, "o@x");

    std::vector<KivoHallaUserInfo> registered = {Member(9, "m@x")};
    // The address matches but uid 9 marks a registered member, so the call reports false and
    // leaves the list alone.
    EXPECT_FALSE(KivoHallaConference::UnselectUnRegisterMember(registered, Member(0, "m@x")));
    EXPECT_EQ(registered.size(), 1u);
}

TEST(RoomMemberRecord, ScheduleRecordPrintsTimestampsBeforeRet) {
    // The second stamp is 2^64-1, which would print as -1 if it passed through a signed type.
    const unsigned long long stamps[] = {1, 18446744073709551615ull};
    EXPECT_EQ(KIVO::room_older::PrintResult(
                  KivoHallaConference::TransTimestampsFromStructToVMAP(0, stamps, 2)),
              "{\"conference_day_timestamps\":[1,18446744073709551615],"
              "\"ret\":{\"code\":0,\"message\":\"succeed\"}}");
    EXPECT_EQ(KIVO::room_older::PrintResult(
                  KivoHallaConference::TransTimestampsFromStructToVMAP(-101, nullptr, 0)),
              "{\"conference_day_timestamps\":[],"
              "\"ret\":{\"code\":-101,\"message\":\"respond failed\"}}");
}

}  // namespace
