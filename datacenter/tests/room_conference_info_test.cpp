// The fixed-layout conference record filled from a room-service object.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

namespace {

using KIVO::KivoHallaConferenceInfo;
using KIVO::UTILS::KivoJsonParser;

// Checks how a JSON node becomes the fixed-layout conference record: which value types a field
// accepts, what is zeroed and where long texts are cut. The tests go through Fill, which first
// covers the record with the non-zero byte 0x5a, so a field the conversion skips shows up as
// garbage instead of passing for zero. The text put into second_text stands for caller data that
// the conversion must leave alone.
KivoHallaConferenceInfo Fill(const std::string& json) {
    KivoHallaConferenceInfo info;
    std::memset(&info, 0x5a, sizeof(info));
    std::strcpy(info.second_text, "caller's");
    KIVO::KivoHallaConference room;
    room.GenerateConferenceInfo(KivoJsonParser(json.c_str()), info);
    return info;
}

TEST(ConferenceInfo, FullObject) {
    // The input mixes representations on purpose: creator_id and timestamp are texts, create_time
    // is a number, and the flags are given as true, 1 and "true". The recording policy is a JSON
    // document inside a string, hence the escaped quotes.
    KivoHallaConferenceInfo info = Fill(
        R"({"room_id":"r-1","creator_id":"42","creator_name":"Ann","company_id":9,)"
        R"("company_name":"Co","create_time":1700000000123,"timestamp":"55",)"
        R"("settings":{"enable_host_cam":true,"enable_host_mic":1,"enable_attendee_cam":"true",)"
        R"("enable_attendee_mic":false,)"
        R"("recording_policy":"{\"automatic_recording\":true,\"allow_attendee_recording\":1}"}})");
    EXPECT_STREQ(info.room_id, "r-1");
    EXPECT_STREQ(info.second_text, "caller's");
    EXPECT_EQ(info.creator_id, 42u);
    EXPECT_STREQ(info.creator_name, "Ann");
    EXPECT_EQ(info.company_id, 9u);
    EXPECT_STREQ(info.company_name, "Co");
    // The value does not fit in 32 bits, so a narrower conversion on the way would be noticed.
    EXPECT_EQ(info.create_time, 1700000000123u);
    EXPECT_EQ(info.timestamp, 55u);
    EXPECT_TRUE(info.enable_host_cam);
    EXPECT_TRUE(info.enable_host_mic);
    EXPECT_TRUE(info.enable_attendee_cam);
    EXPECT_FALSE(info.enable_attendee_mic);
    EXPECT_TRUE(info.automatic_recording);
    EXPECT_TRUE(info.allow_attendee_recording);
}

// Texts that do not parse and an array behave like an object without members.
TEST(ConferenceInfo, EmptyNodeZeroesAllButSecondText) {
    for (const char* json : {"{}", "", "[1]", "not json"}) {
        KivoHallaConferenceInfo info = Fill(json);
        EXPECT_STREQ(info.room_id, "") << json;
        EXPECT_STREQ(info.second_text, "caller's");
        EXPECT_EQ(info.creator_id, 0u);
        EXPECT_STREQ(info.creator_name, "");
        EXPECT_EQ(info.company_id, 0u);
        EXPECT_STREQ(info.company_name, "");
        EXPECT_EQ(info.create_time, 0u);
        EXPECT_EQ(info.timestamp, 0u);
        EXPECT_FALSE(info.enable_host_cam || info.enable_host_mic || info.enable_attendee_cam ||
                     info.enable_attendee_mic || info.automatic_recording ||
                     info.allow_attendee_recording);
        // The whole field is zeroed, not only its first byte.
        EXPECT_EQ(info.room_id[sizeof(info.room_id) - 1], 0);
    }
}

// The whole text must be decimal digits within 64 bits. 18446744073709551615 is the largest value
// accepted; one more gives 0 instead of wrapping or clamping, and "12ab" gives 0 instead of 12. A
// JSON number is refused too.
TEST(ConferenceInfo, CreatorIdOnlyFromDecimalText) {
    const struct {
        const char* value;
        uint64_t expected;
    } cases[] = {
        {"\"42\"", 42},
        {"42", 0},
        {"\"\"", 0},
        {"\"18446744073709551615\"", 18446744073709551615ull},
        {"\"18446744073709551616\"", 0},
        {"\"12ab\"", 0},
        {"\"-1\"", 0},
    };
    for (const auto& c : cases) {
        // The value is pasted in as raw JSON, so the quotes in the table decide between text and
        // number.
        KivoHallaConferenceInfo info = Fill(std::string("{\"creator_id\":") + c.value + "}");
        EXPECT_EQ(info.creator_id, c.expected) << c.value;
    }
}

TEST(ConferenceInfo, TextsOfOtherTypesAndOverlongTexts) {
    KivoHallaConferenceInfo info = Fill(R"({"room_id":12,"creator_name":null})");
    EXPECT_STREQ(info.room_id, "");
    EXPECT_STREQ(info.creator_name, "");

    const std::string long_name(300, 'n');
    info = Fill("{\"company_name\":\"" + long_name + "\"}");
    // Of the 300 bytes 127 remain, followed by the terminator.
    EXPECT_EQ(std::string(info.company_name), long_name.substr(0, 127));

    // 126 ASCII bytes and a two-byte character: the character does not fit.
    const std::string accented = std::string(126, 'a') + "\xc3\xa9" + "z";
    info = Fill("{\"room_id\":\"" + accented + "\"}");
    // The two-byte character would end at byte 128, past the limit of 127. It is dropped whole,
    // and the "z" behind it is not moved up although one byte is free.
    EXPECT_EQ(std::string(info.room_id), std::string(126, 'a'));
}

// A policy given directly as an object is ignored; only a string that parses as JSON counts.
// Inside it "TRUE" is accepted as true, and settings that are themselves a text leave the flag
// false.
TEST(ConferenceInfo, RecordingPolicyMustBeAJsonText) {
    const struct {
        const char* settings;
        bool automatic;
    } cases[] = {
        {R"({"recording_policy":{"automatic_recording":true}})", false},
        {R"({"recording_policy":"not json"})", false},
        {R"({"recording_policy":""})", false},
        {R"({"recording_policy":"{\"automatic_recording\":\"TRUE\"}"})", true},
        {R"("settings as text")", false},
    };
    for (const auto& c : cases) {
        KivoHallaConferenceInfo info = Fill(std::string("{\"settings\":") + c.settings + "}");
        EXPECT_EQ(info.automatic_recording, c.automatic) << c.settings;
        // No case names this flag, so it stays false even where automatic recording is on.
        EXPECT_FALSE(info.allow_attendee_recording);
    }
}

}  // namespace
