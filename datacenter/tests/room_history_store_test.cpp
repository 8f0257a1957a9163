// The meeting history's stored form: parsing, order, the stored pairs, the
// get_history answer and the log copy.
#include <gtest/gtest.h>

#include <string>

#include "datacenter/kernel/modules/room/room_history_store.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace {

using KIVO::HistoryContents;
using KIVO::HistoryRecords;

std::string Text(const HistoryContents& contents, const std::string& room) {
    return KIVO::HistoryRecordText(contents, room);
}

TEST(RoomHistoryStore, ParseKeepsDocumentOrderAndReadsTimestamps) {
    HistoryRecords records;
    HistoryContents contents;
    // A timestamp may be a number or digits in quotes ("9" reads as 9). Without one, or when the
    // record is not JSON, it is 0 and the meeting is still kept. The last value is the largest a
    // uint64_t can hold and must not be cut or rounded.
    ASSERT_TRUE(KIVO::ParseStoredHistory(
        R"({"123":"{\"timestamp\":5}","456":"{\"timestamp\":\"9\"}","789":"{\"name\":1}",)"
        R"("5":"not json","big":"{\"timestamp\":18446744073709551615}"})",
        records, contents));
    ASSERT_EQ(records.size(), 5u);
    const struct {
        const char* room;
        uint64_t timestamp;
    } expected[] = {{"123", 5}, {"456", 9}, {"789", 0}, {"5", 0}, {"big", 18446744073709551615ull}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].roomNumber, expected[i].room);
        EXPECT_EQ(records[i].timestamp, expected[i].timestamp) << expected[i].room;
    }
    // The text is kept exactly as stored; reading the timestamp does not rewrite it.
    EXPECT_EQ(Text(contents, "456"), R"({"timestamp":"9"})");
    EXPECT_EQ(Text(contents, "5"), "not json");
}

TEST(RoomHistoryStore, ParseSkipsMembersThatAreNotNonEmptyStrings) {
    HistoryRecords records;
    HistoryContents contents;
    // Only "e" passes. The others fail on an object value, an empty name, an empty text, a number
    // and a null, and each is skipped without failing the parse.
    ASSERT_TRUE(KIVO::ParseStoredHistory(
        R"({"a":{"timestamp":1},"":"{\"timestamp\":2}","b":"","c":3,"d":null,"e":"{\"timestamp\":4}"})",
        records, contents));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].roomNumber, "e");
    EXPECT_EQ(contents.size(), 1u);
}

TEST(RoomHistoryStore, RepeatedNameReplacesTextAndAppendsRecord) {
    HistoryRecords records;
    HistoryContents contents;
    ASSERT_TRUE(KIVO::ParseStoredHistory(R"({"r":"{\"timestamp\":1}","r":"{\"timestamp\":2}"})",
                                         records, contents));
    // The two containers differ here: records grows by one for each occurrence, while contents
    // holds one text per room, the last.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Text(contents, "r"), R"({"timestamp":2})");
    // The stored form writes a room once.
    const KIVO::VariantVector pairs = KIVO::HistoryPairsToStore(records, contents);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(std::string(KIVO::ConvertVariantVectorToJSON(pairs).c_str()),
              R"({"r":"{\"timestamp\":2}"})");
}

TEST(RoomHistoryStore, TextsThatAreNotOneObjectChangeNothing) {
    for (const char* text : {"", "abc", "[\"1\",\"2\"]", "\"x\"", "12", "{\"a\":\"1\"} tail"}) {
        // Filled beforehand, so the checks show that a failed parse neither clears nor extends
        // what the caller had. An object followed by other text fails as a whole.
        HistoryRecords records = {{"keep", 1}};
        HistoryContents contents;
        contents["keep"] = std::string("{}");
        EXPECT_FALSE(KIVO::ParseStoredHistory(text, records, contents)) << text;
        EXPECT_EQ(records.size(), 1u);
        EXPECT_EQ(contents.size(), 1u);
        EXPECT_TRUE(KIVO::ComposeHistoryAnswer(text).empty()) << text;
    }
}

TEST(RoomHistoryStore, SortIsNewestFirstComparedUnsigned) {
    // 9223372036854775808 is 2 to the power 63. Compared as a signed 64-bit number it would be
    // negative and sort last instead of first.
    HistoryRecords records = {
        {"zero", 0}, {"top", 9223372036854775808ull}, {"five", 5}, {"one", 1}};
    KIVO::SortHistoryNewestFirst(records);
    const char* order[] = {"top", "five", "one", "zero"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(records[i].roomNumber, order[i]);
}

TEST(RoomHistoryStore, StoredPairsFollowRecordsAndSkipRoomsWithoutText) {
    // The records decide order and membership: "gone" has no text and is skipped, "orphan" has no
    // record and is not written.
    HistoryRecords records = {{"987", 9}, {"gone", 7}, {"1234", 5}};
    HistoryContents contents;
    contents["1234"] = std::string(R"({"timestamp":5})");
    contents["987"] = std::string(R"({"timestamp":9})");
    contents["orphan"] = std::string(R"({"timestamp":1})");
    EXPECT_EQ(
        std::string(
            KIVO::ConvertVariantVectorToJSON(KIVO::HistoryPairsToStore(records, contents)).c_str()),
        R"({"987":"{\"timestamp\":9}","1234":"{\"timestamp\":5}"})");
    // No pairs give an empty string, not {}, which fits an emptied history being stored as empty
    // text.
    EXPECT_TRUE(KIVO::ConvertVariantVectorToJSON(KIVO::HistoryPairsToStore({}, contents)).empty());
}

// Each record's text is parsed and put in as a value after "ret". When no usable member is left,
// as with {} or {"x":5}, the result is an empty string, not a bare success.
TEST(RoomHistoryStore, AnswerSplicesRecordsAsJsonValues) {
    const struct {
        const char* stored;
        const char* answer;
    } cases[] = {
        {R"({"987":"{\"timestamp\":9}","1234":"{\"timestamp\":5}"})",
         R"({"ret":{"code":0,"message":"succeed"},"987":{"timestamp":9},"1234":{"timestamp":5}})"},
        // Names are escaped; a record that is not JSON goes as a string.
        {R"({"a\"b":"{\"timestamp\":1}","c":"plain"})",
         R"({"ret":{"code":0,"message":"succeed"},"a\"b":{"timestamp":1},"c":"plain"})"},
        // Members the store never writes are left out.
        {R"({"x":{"timestamp":1},"y":"{\"timestamp\":2}"})",
         R"({"ret":{"code":0,"message":"succeed"},"y":{"timestamp":2}})"},
        {R"({})", ""},
        {R"({"x":5})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KIVO::ComposeHistoryAnswer(c.stored), c.answer) << c.stored;
}

TEST(RoomHistoryStore, LogCopyBlanksSecretsInsideRecords) {
    const std::string copy = KIVO::HistoryLogCopy(
        R"({"1":"{\"timestamp\":1,\"password\":\"hunter2\",\"room_token\":\"tok\"}"})");
    EXPECT_EQ(copy.find("hunter2"), std::string::npos) << copy;
    // The search includes the backslash of the escaped closing quote, because plain "tok" would
    // also match the name room_token.
    EXPECT_EQ(copy.find("tok\\"), std::string::npos) << copy;
    EXPECT_NE(copy.find("timestamp"), std::string::npos) << copy;
    // The trailing x makes the text unparsable as a whole, and the password must still not show up
    // in the copy.
    EXPECT_EQ(KIVO::HistoryLogCopy("{\"password\":\"p\"} x").find("\"p\""), std::string::npos);
}

}  // namespace
