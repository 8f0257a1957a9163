/*
 * Pins the message of each known result code and the "ret" JSON built from it. The table is the
 * expected list, and the library's lookup and its text form are both compared with it row by row.
 * Messages given by the caller are parsed back through ReadRet, so they are judged by content and
 * not by how they were escaped. The variant-map form is serialised by the request builder and has
 * to match the text form.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"

namespace KIVO {
namespace {

struct CodeCase {
    int code;
    const char* message;
};

// The texts are compared as they stand, so a message changed on one side alone fails the test.
// None of them holds a character that JSON escapes, which lets the expected "ret" text be made by
// plain joining.
const CodeCase kTable[] = {
    {0, "succeed"},
    {-1, "sdk not init"},
    {-2, "invalid params"},
    {-3, "lost encrypt key"},
    {-4, "encrypt failed"},
    {-5, "read local DB failed"},
    {-6, "execute failed"},
    {-100, "respon lost params"},
    {-101, "respond failed"},
    {-102, "network timeout"},
    {-103, "respond parse failed"},
    {-104, "file path contain nonbreaking space"},
    {-105, "file not exist"},
    {-106, "native buffer empty"},
    {-107, "request too many"},
    {-10001, "verift too many"},
    {-10002, "lost session"},
    {-10003, "the room need password"},
    {-10004, "the room not available"},
    {-10005, "the room was canceled"},
    {-10006, "the room was ended"},
    {-10007, "the user was unbind organization"},
    {-10008, "the organization not match"},
    {-10009, "has binded organization"},
    {-10010, "can't get the member data"},
    {-10011, "lost user id"},
    {-10012, "need request vetify code"},
    {-10013, "lost user info"},
    {-10101, "invalid user id"},
    {-10102, "can't query user"},
    {-10103, "user module feedback too many"},
    {-10201, "invalid organization id"},
    {-10202, "the organization no member"},
    {-10301, "haven't selected conference member"},
    {-10302, "not exist conference context"},
    {-10303, "vonference member limit"},
    {-10501, "cancel query order"},
    {-10502, "query order timeout"},
    {-10601, "upload too many"},
    {-10701, "send im message too many"},
    {-10702, "room not support withdraw message"},
    {-10801, "sdk search cache error"},
    {-10802, "sdk search cache ready"},
    {-10803, "sdk search cache requesting"},
    {-10804, "keywords can not be empty"},
};

// Parses a "ret" text and returns its code and message.
void ReadRet(const std::string& text, int* code, std::string* message) {
    // A failed ASSERT leaves this helper but not the calling test, and the outputs then keep their
    // earlier values. The caller therefore resets both before its first call.
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError()) << text;
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("ret")) << text;
    const rapidjson::Value& ret = doc["ret"];
    ASSERT_TRUE(ret["code"].IsInt() && ret["message"].IsString()) << text;
    *code = ret["code"].GetInt();
    *message = ret["message"].GetString();
}

TEST(ResultCodes, EveryTableCodeHasItsMessageAndText) {
    // Pins the number of rows, so an entry lost from the table does not go unnoticed.
    ASSERT_EQ(sizeof(kTable) / sizeof(kTable[0]), 45u);
    for (const CodeCase& entry : kTable) {
        EXPECT_EQ(GetErrorCodeMessage(entry.code), entry.message) << entry.code;
        EXPECT_EQ(BuildRetJsonStr(entry.code), "{\"ret\":{\"code\":" + std::to_string(entry.code) +
                                                   ",\"message\":\"" + entry.message + "\"}}");
    }
}

TEST(ResultCodes, CodesOutsideTheTableAreError) {
    // Mostly neighbours of the listed ranges: -7 follows -6, -99 comes before -100, -10000 before
    // -10001 and -10805 after -10804. The positive values show that the sign matters.
    for (int code : {-7, 1, -10000, 13, -99, -10805, 2147483647}) {
        EXPECT_EQ(GetErrorCodeMessage(code), "error") << code;
    }
    // The code itself is kept in the reply; the fallback replaces the message and nothing else.
    EXPECT_EQ(BuildRetJsonStr(1), "{\"ret\":{\"code\":1,\"message\":\"error\"}}");
}

TEST(ResultCodes, GivenMessagesAreEscapedIntoValidJson) {
    struct {
        const char* message;
    } cases[] = {{"a\"b"}, {"line\nbreak"}, {"back\\slash"}, {"tab\tand\x01control"}, {""}};
    for (const auto& entry : cases) {
        int code = 0;
        std::string message;
        // The character pointer form, with a code that has its own table message: the given text
        // wins, and even an empty one is not replaced by "invalid params".
        ReadRet(BuildRetJsonStr(-2, entry.message), &code, &message);
        EXPECT_EQ(code, -2);
        EXPECT_EQ(message, entry.message);
        // The std::string form, with a code outside the table: the given text takes the place of
        // "error".
        ReadRet(BuildRetJsonStr(7, std::string(entry.message)), &code, &message);
        EXPECT_EQ(code, 7);
        EXPECT_EQ(message, entry.message);
    }
    EXPECT_EQ(BuildRetJsonStr(0, "warn: already inited!"),
              "{\"ret\":{\"code\":0,\"message\":\"warn: already inited!\"}}");
    // The cast selects the pointer form. A null message is written as an empty string and does not
    // fall back to the table's text.
    EXPECT_EQ(BuildRetJsonStr(-2, static_cast<const char*>(nullptr)),
              "{\"ret\":{\"code\":-2,\"message\":\"\"}}");
}

// The variant-map form serialises to the very text of the text form.
TEST(ResultCodes, VariantMapFormMatchesTheText) {
    for (const CodeCase& entry : kTable) {
        VariantMap map = BuildRetJson(entry.code);
        // This overload takes no sequence number and adds no "common_data", so the output is the
        // "ret" object alone. Members are written in key order, which puts "code" before "message"
        // just as in the text form.
        const kivo::strutf8 text = BuildReqFromVariantMap(map, false, 0);
        EXPECT_EQ(std::string(text.c_str(), text.size()), BuildRetJsonStr(entry.code));
    }
    VariantMap custom = BuildRetJson(5, "own");
    const kivo::strutf8 text = BuildReqFromVariantMap(custom, false, 0);
    EXPECT_STREQ(text.c_str(), "{\"ret\":{\"code\":5,\"message\":\"own\"}}");
}

}  // namespace
}  // namespace KIVO
