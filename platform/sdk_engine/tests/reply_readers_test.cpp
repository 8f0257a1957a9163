// The attendee list is read from RapidJSON's parse of the reply, every other
// reply through Qt's reader and a map. Both must take the same texts and
// read the same values from them: each text below goes through both, the
// strict ones by the parsed path, the rest by Qt's reader either way.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_reply_json.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"

namespace {

using KivoGateway::Meeting::GetAttendeeListResponse;
using KivoGateway::Room::UserParam;

// The same response read as every other reply is.
class MapReadAttendeeList : public GetAttendeeListResponse {
  protected:
    // This switch is the one difference from the class under test, so a differing result below
    // comes from the reading path and not from the checks on the reply.
    bool readsParsedData() const override { return false; }
};

// The argument is the inside of the array, without its brackets: "{..},{..}" makes two records.
QString reply(const QString& data) {
    return "{\"ret\":{\"code\":0},\"data\":{\"attendee_list\":[" + data + "]}}";
}

// The record carries a usable uid beside the nested arrays, so it counts as one user whenever the
// depth is accepted.
QString nested(int depth) {
    return "{\"uid\":9,\"deep\":" + QString(depth, '[') + QString(depth, ']') + "}";
}

void expectSameUsers(const QVector<UserParam>& parsed, const QVector<UserParam>& mapped) {
    // The size check must stop here, since the loop indexes both lists by the first one's size. It
    // leaves this helper alone; the caller's remaining checks still run.
    ASSERT_EQ(parsed.size(), mapped.size());
    for (int i = 0; i < parsed.size(); ++i) {
        SCOPED_TRACE(i);
        const UserParam& a = parsed[i];
        const UserParam& b = mapped[i];
        EXPECT_EQ(a.userId, b.userId);
        EXPECT_EQ(a.nickName, b.nickName);
        EXPECT_EQ(a.role, b.role);
        EXPECT_EQ(a.microphoneEnabled, b.microphoneEnabled);
        EXPECT_EQ(a.cameraEnabled, b.cameraEnabled);
        EXPECT_EQ(a.shareEnabled, b.shareEnabled);
        EXPECT_EQ(a.drawEnabled, b.drawEnabled);
        EXPECT_EQ(a.isWait, b.isWait);
        EXPECT_EQ(a.joinTime, b.joinTime);
        EXPECT_EQ(a.chatEnabled, b.chatEnabled);
        EXPECT_EQ(a.onStage, b.onStage);
        EXPECT_EQ(a.onStageTime, b.onStageTime);
    }
}

TEST(ReplyReadersTest, BothReadersTakeTheSameTextsAndReadTheSameRecords) {
    struct Case {
        const char* name;
        // False covers two kinds of text: those Qt's reader takes alone, such as one with a
        // byte-order mark, and those neither reader takes. The valid column tells them apart.
        bool strict;  // parsed by RapidJSON, not left to Qt's reader
        QString text;
        // What fromResponse returns. A refusal is valid without a list: code 1003 with data 7
        // gives true and no users, while code 0 with the same kind of data would lack its list and
        // give false.
        bool valid;
        // Records without a usable uid are dropped without spoiling the list. In the repeated-name
        // case the last uids are 1, "x" and 3, so two of the three records remain.
        int users;  // records read
    };
    // The uid inside "other" must not replace the outer 41. Both timestamps are too large for 32
    // bits, and the name holds a surrogate pair that has to become one character.
    const QString full =
        "{\"uid\":41,\"nick_name\":\"Ann \\u00e9\\ud83d\\ude00\",\"role\":4,\"mic\":2,"
        "\"camera\":2,\"can_share\":2,\"can_draw\":2,\"wait\":2,\"login_timestamp\":1700000000123,"
        "\"allow_chat\":2,\"onstage_state\":2,\"onstage_timestamp\":1700000000456,\"other\":{"
        "\"uid\":5}}";
    // Limits are tried from both sides. Code -2147483648 is the lowest 32-bit value and is taken
    // as a refusal, while 2147483648 is one past the highest and makes the reply invalid. Nesting
    // of 600 is left to Qt's reader, which still takes it, and 1100 is refused by both. A new text
    // needs its strict column set by what ReplyJson does with it.
    const Case cases[] = {
        {"every field", true, reply(full), true, 1},
        {"a repeated name counts last", true,
         reply("{\"uid\":1,\"mic\":2,\"mic\":\"2\",\"nick_name\":\"a\",\"nick_name\":7,"
               "\"role\":4,\"role\":1.5},{\"uid\":2,\"uid\":\"x\"},{\"uid\":\"x\",\"uid\":3}"),
         true, 2},
        {"ids as numbers and texts", true,
         reply("{\"uid\":\"42\"},{\"uid\":\" 4\"},{\"uid\":\"+5\"},{\"uid\":42.0},{\"uid\":0},"
               "{\"uid\":-3},{\"uid\":4.5},{\"uid\":null},{\"uid\":true},{\"uid\":[1]}"),
         true, 3},
        {"whole numbers however written", true,
         reply("{\"uid\":9007199254740993,\"role\":1e0,\"mic\":2.0,\"login_timestamp\":1.7e12},"
               "{\"uid\":18446744073709551615},{\"uid\":9223372036854775808},"
               "{\"uid\":9223372036854775807,\"role\":4294967298,\"login_timestamp\":-5},"
               "{\"uid\":6,\"role\":-0,\"onstage_timestamp\":-0.0}"),
         true, 3},
        {"records that are no objects", true, reply("7,\"x\",[],null,{\"uid\":8}"), true, 1},
        {"a repeated list counts last", true,
         "{\"ret\":{\"code\":0},\"data\":{\"attendee_list\":[{\"uid\":1}],"
         "\"attendee_list\":[{\"uid\":2},{\"uid\":3}]}}",
         true, 2},
        {"a repeated data and code count last", true,
         "{\"ret\":{\"code\":5,\"code\":0},\"data\":{},\"data\":{\"attendee_list\":[]},"
         "\"ret\":{\"code\":0}}",
         true, 0},
        {"white space around", true,
         " \n\t{\"ret\":{\"code\":0},\"data\":{\"attendee_list\":[]}}\r\n ", true, 0},
        {"a refusal keeps its code", true, "{\"ret\":{\"code\":1003},\"data\":7}", true, 0},
        {"no list", true, "{\"ret\":{\"code\":0},\"data\":{\"attendee_list\":{}}}", false, 0},
        {"no data", true, "{\"ret\":{\"code\":0}}", false, 0},
        {"data not an object", true, "{\"ret\":{\"code\":0},\"data\":[]}", false, 0},
        {"code not a number", true, "{\"ret\":{\"code\":\"0\"},\"data\":{\"attendee_list\":[]}}",
         false, 0},
        {"code at its lowest", true, "{\"ret\":{\"code\":-2147483648}}", true, 0},
        {"code out of range", true, "{\"ret\":{\"code\":2147483648},\"data\":{}}", false, 0},
        {"code not whole", true, "{\"ret\":{\"code\":0.5},\"data\":{}}", false, 0},
        {"root not an object", false, "[{\"ret\":{\"code\":0}}]", false, 0},
        {"text after the root", false, reply("{\"uid\":1}") + " x", false, 0},
        {"a NUL after the root", false, reply("{\"uid\":1}") + QChar(0) + "x", false, 0},
        {"number beyond a double", false, reply("{\"uid\":1,\"role\":1e400}"), false, 0},
        {"not JSON", false, "ret code 0", false, 0},
        {"empty", false, "", false, 0},
        // Taken by Qt's reader only.
        {"byte-order mark", false, QChar(0xfeff) + reply("{\"uid\":1}"), true, 1},
        {"bare control character", false, reply("{\"uid\":1,\"nick_name\":\"a\tb\"}"), true, 1},
        {"lone surrogate", false, reply("{\"uid\":1,\"nick_name\":\"a\\ud800\"}"), true, 1},
        {"lenient numbers", false, reply("{\"uid\":1.,\"role\":.5}"), true, 1},
        {"deeper than the parsed path goes", false, reply(nested(600)), true, 1},
        {"deeper than Qt goes", false, reply(nested(1100)), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivoGateway::ReplyJson json;
        // Checked on its own because fromResponse gives no sign of the path it took. Were a strict
        // text left to Qt's reader, the comparisons below would set that reader against itself and
        // still pass.
        EXPECT_EQ(json.parse(c.text.toUtf8()), c.strict);
        EXPECT_EQ(json.root().IsObject(), c.strict);
        // A failed parse leaves a null root, never a partial one, even where a whole object was
        // read before the stray text after it.
        EXPECT_EQ(json.root().IsNull(), !c.strict);
        GetAttendeeListResponse parsed;
        MapReadAttendeeList mapped;
        EXPECT_EQ(parsed.fromResponse(c.text), c.valid);
        EXPECT_EQ(mapped.fromResponse(c.text), c.valid);
        EXPECT_EQ(parsed.isValid(), mapped.isValid());
        EXPECT_EQ(parsed.errorCode(), mapped.errorCode());
        // The count is held against the table as well, since two lists that agree could both be
        // wrong.
        EXPECT_EQ(parsed.users().size(), c.users);
        expectSameUsers(parsed.users(), mapped.users());
        // The maps must match in full, including members that no user record holds, such as
        // "other" and "deep".
        EXPECT_EQ(parsed.params(), mapped.params());
        // The text is kept as it came, white space and byte-order mark included, and also when it
        // was rejected.
        EXPECT_EQ(parsed.response(), c.text);
    }
}

TEST(ReplyReadersTest, AReadResponseReadsAgainFromScratch) {
    GetAttendeeListResponse list;
    ASSERT_TRUE(list.fromResponse(reply("{\"uid\":1},{\"uid\":2}")));
    // Asking for the map here means that anything the object keeps of it must be gone after the
    // failed read below.
    EXPECT_EQ(list.params().value("attendee_list").toList().size(), 2);
    EXPECT_FALSE(list.fromResponse("nope"));
    EXPECT_FALSE(list.isValid());
    // Text that is no JSON gets this code, whereas the readable reply without a list further down
    // keeps its own code 0. isValid() is false for both, so the code alone does not show a
    // failure.
    EXPECT_EQ(list.errorCode(), KivoGateway::kErrorInvalidResponse);
    EXPECT_EQ(list.params(), QVariantMap());
    ASSERT_TRUE(list.fromResponse(reply("{\"uid\":3}")));
    // This follows a good read, so the user list's map from uid 3 would show if a failed read left
    // it in place.
    EXPECT_FALSE(list.fromResponse("{\"ret\":{\"code\":0},\"data\":{}}"));
    EXPECT_FALSE(list.isValid());
    EXPECT_EQ(list.errorCode(), 0);
    EXPECT_EQ(list.params(), QVariantMap());
}

}  // namespace
