// The share messages without a gateway: what each share request carries to
// which API, how the list reads and the share notifications read (outside
// input: refused when a required member does not read) and which names
// become the share notification keys.
#include <gtest/gtest.h>

#include "platform/sdk_engine/share/kivo_share_notifications.h"
#include "platform/sdk_engine/share/kivo_share_requests.h"
#include "platform/sdk_engine/share/kivo_share_responses.h"
#include "platform/sdk_engine/tests/built_in_rows.h"

namespace {

using namespace KivoGateway;

// Returned by value, so each call gives a table of its own. A test that needs several lookups
// keeps one in a local, as the notification name test does.
CommandTable builtIn() {
    return sdk_engine_test::builtInRows();
}

using sdk_engine_test::wireOf;

// Request objects are filled through their setters, then compared with the command key, the API
// path and the exact parameter bytes. The bytes are compared as text and not as parsed JSON, so a
// change in member order, spacing, escaping or number format fails here too.
TEST(ShareMessagesTest, EachRequestCarriesItsFieldsToItsApi) {
    Share::CreateShareRequest create;
    create.setTitle("Board \"1\"");
    create.setType(Share::kShareContentWhiteboard);
    // The meta data is JSON that travels as one text member: its quotes come out escaped in the
    // expected bytes, not as a nested object. The id in it is 2^64 - 1, too large for a signed
    // 64-bit integer, and stays exact because it is text.
    create.setMetaData("{\"whiteboardId\":\"18446744073709551615\"}");
    create.setVideoPlayState(3);
    Share::SwitchShareRequest switchTo;
    switchTo.setID("s1");
    Share::CloseShareRequest close;
    close.setIDs({"s1", "s2"});
    Share::SetShareStateRequest state;
    state.setID("s3");
    state.setSheetIndex(2);
    state.setVideoPlayState(1);
    Share::OpenShareSuccessRequest opened;
    opened.setShareID("s4");
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Passed through a
    // double it would become 9007199254740992, and the expected bytes would no longer match.
    opened.setTargetUserID(Q_INT64_C(9007199254740993));
    // The two requests without fields still send an object, "{}", and differ from one another in
    // key and API alone.
    const KivoGatewayEmptyRequest list(kRequestShareGetList);
    const KivoGatewayEmptyRequest current(kRequestShareGetCurrent);
    struct Case {
        const IKivoGatewayRequest* request;
        int key;
        const char* api;
        const char* params;
    };
    // Members stand in the order of their names, not in that of the setter calls: title is set
    // first above, yet meta_data leads. The pointers refer to the locals above, which outlive the
    // loop.
    const Case cases[] = {
        {&list, 601, "/share/get_share_list", "{}"},
        {&create, 602, "/share/create_share",
         "{\"meta_data\":\"{\\\"whiteboardId\\\":\\\"18446744073709551615\\\"}\","
         "\"title\":\"Board \\\"1\\\"\",\"type\":1,\"video_play_state\":3}"},
        {&switchTo, 603, "/share/switch_share", "{\"id\":\"s1\"}"},
        {&close, 604, "/share/close_share", "{\"ids\":[\"s1\",\"s2\"]}"},
        {&state, 605, "/share/set_share_state",
         "{\"id\":\"s3\",\"sheet_index\":2,\"video_play_state\":1}"},
        {&opened, 606, "/share/open_share_success",
         "{\"share_id\":\"s4\",\"target_user_id\":9007199254740993}"},
        {&current, 607, "/share/get_current_share", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        // The key is compared as a plain number, so renumbering the enum fails here even though
        // the code would still compile.
        EXPECT_EQ(static_cast<int>(c.request->commandKey()), c.key);
        const auto wire = wireOf(*c.request);
        EXPECT_EQ(wire.first, QString(c.api));
        EXPECT_EQ(wire.second, QByteArray(c.params));
    }
    // No operation of 608 and 609 is known: they are refused, not sent.
    EXPECT_EQ(builtIn().find(kRequestShareMainStreamPublished), nullptr);
    EXPECT_EQ(builtIn().find(kRequestShareMainStreamUnpublished), nullptr);
}

// A successful reply of the key carrying `data`.
QSharedPointer<IKivoGatewayResponse> replyOf(RequestCommandKey key, const QString& data) {
    // The data goes in unquoted, so it must be JSON text itself. With code 0 around it, a reply
    // that turns out invalid in these tests was refused because of its data and not because of an
    // error code.
    return sdk_engine_test::replyOf(
        key, "{\"ret\":{\"code\":0,\"message\":\"\"},\"data\":" + data + "}");
}

// Five entries go in and two come out, in their order: the record without an id, the bare number 7
// and the record whose id is the number 5 are dropped, while the reply as a whole stays valid.
TEST(ShareMessagesTest, TheListReadsEveryRecordFieldAndLeavesUnusableRecordsOut) {
    const auto response = replyOf(
        kRequestShareGetList,
        "{\"share_list\":[{\"id\":\"a1\",\"title\":\"Deck\",\"type\":2,\"meta_data\":\"{\\\"p\\\":"
        "1}\","
        "\"creator_id\":9007199254740993,\"creator_name\":\"ann\",\"create_time\":1700000000123,"
        "\"sheet_index\":3,\"video_play_state\":2},"
        "{\"title\":\"no id\"},7,{\"id\":5},"
        "{\"id\":\"b2\",\"type\":\"1\",\"creator_id\":\"42\",\"sheet_index\":1.5}]}");
    ASSERT_TRUE(response->isValid());
    const auto* list = response->convert<Share::GetShareListResponse>();
    ASSERT_NE(list, nullptr);
    // An ASSERT and not an EXPECT, because the lines below index entries 0 and 1 and would read
    // past the end of a shorter list.
    ASSERT_EQ(list->shareList().size(), 2);
    const Share::ShareFileInfo& a = list->shareList()[0];
    EXPECT_EQ(a.id, "a1");
    EXPECT_EQ(a.title, "Deck");
    EXPECT_EQ(a.type, Share::kShareContentFile);
    EXPECT_EQ(a.metaData, "{\"p\":1}");
    // 2^53 + 1 again, this time on the way in: reading the id through a double would give a value
    // one lower.
    EXPECT_EQ(a.creatorId, Q_INT64_C(9007199254740993));
    EXPECT_EQ(a.creatorName, "ann");
    // The time counts milliseconds, and the last three digits, 123, must survive. Reading the
    // number as seconds would fail here.
    EXPECT_EQ(a.createTime.toMSecsSinceEpoch(), Q_INT64_C(1700000000123));
    EXPECT_EQ(a.sheetIndex, 3);
    EXPECT_EQ(a.videoPlayState, 2);
    // Members of another type keep their defaults; a record without a play
    // state reads 0.
    const Share::ShareFileInfo& b = list->shareList()[1];
    EXPECT_EQ(b.id, "b2");
    EXPECT_EQ(b.type, Share::kShareContentNone);
    // User ids read from text as well as from a number, so "42" gives 42. The type is stricter:
    // the text "1" falls back to none.
    EXPECT_EQ(b.creatorId, 42);
    // 1.5 is not cut or rounded to 1 or 2; a fraction counts as unreadable and gives the default
    // 0.
    EXPECT_EQ(b.sheetIndex, 0);
    EXPECT_EQ(b.videoPlayState, 0);
    // A missing time leaves an invalid date, which a caller can tell apart from a real one such as
    // the epoch.
    EXPECT_FALSE(b.createTime.isValid());

    // One bad record is only left out, but a list that is missing, is an object or is text that
    // looks like an array refuses the whole reply.
    for (const char* data : {"{}", "{\"share_list\":{}}", "{\"share_list\":\"[]\"}"}) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(replyOf(kRequestShareGetList, data)->isValid());
    }
}

// The id has to be there and has to be text, but may be empty: "" is valid while 7 is refused.
// Extra members such as seq do no harm.
TEST(ShareMessagesTest, TheCurrentShareNeedsATextId) {
    struct Case {
        const char* data;
        bool valid;
        const char* id;
    };
    const Case cases[] = {
        {"{\"id\":\"a1\",\"seq\":2}", true, "a1"},
        {"{\"id\":\"\"}", true, ""},
        {"{\"id\":7}", false, ""},
        {"{}", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto response = replyOf(kRequestShareGetCurrent, c.data);
        EXPECT_EQ(response->isValid(), c.valid);
        // The conversion must work for refused replies too; there the id reads as empty, so an
        // empty id alone does not tell whether the reply was valid.
        const auto* current = response->convert<Share::GetCurrentShareResponse>();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->id(), QString(c.id));
    }
}

// One change_list feeds both getters: createList gives the records and closeList their ids. The
// entry without an id is missing from both, so the two stay in step.
TEST(ShareMessagesTest, AListNotificationGivesItsRecordsAndTheirIds) {
    Share::ShareListNotify notify;
    ASSERT_TRUE(notify.fromNotify(
        "{\"data\":{\"change_list\":[{\"id\":\"a1\",\"type\":1},{\"x\":1},{\"id\":\"b2\"}],"
        "\"delta\":-2,\"operator_name\":\"lee\",\"operator_uid\":5,\"reason\":-1}}"));
    EXPECT_EQ(notify.reason(), -1);
    EXPECT_EQ(notify.delta(), -2);
    EXPECT_EQ(notify.operatorUID(), 5u);
    ASSERT_EQ(notify.createList().size(), 2);
    EXPECT_EQ(notify.createList()[0].type, Share::kShareContentWhiteboard);
    EXPECT_EQ(notify.closeList(), QStringList({"a1", "b2"}));

    // Without an operator or a count: both 0.
    ASSERT_TRUE(notify.fromNotify("{\"data\":{\"change_list\":[],\"reason\":2}}"));
    // The same object is read again on purpose: operator 5 and delta -2 from the first text must
    // not linger when the second one carries neither.
    EXPECT_EQ(notify.operatorUID(), 0u);
    EXPECT_EQ(notify.delta(), 0);
    EXPECT_TRUE(notify.closeList().isEmpty());

    // Without a reason: the data centre's own kind, told by the count.
    ASSERT_TRUE(notify.fromNotify("{\"data\":{\"change_list\":[{\"id\":\"c3\"}],\"delta\":-1}}"));
    EXPECT_EQ(notify.reason(), Share::ShareListNotify::kReasonByDelta);
    EXPECT_EQ(notify.closeList(), QStringList({"c3"}));

    // A missing reason is accepted above, but one that is present must be a whole number: "1" as
    // text and 1.5 are both refused. The list has no such leeway, as it must be present and be an
    // array.
    for (const char* text :
         {"{\"data\":{\"reason\":1}}", "{\"data\":{\"change_list\":{},\"reason\":1}}",
          "{\"data\":{\"change_list\":[],\"reason\":\"1\"}}",
          "{\"data\":{\"change_list\":[],\"reason\":1.5}}", "not json", ""}) {
        SCOPED_TRACE(text);
        Share::ShareListNotify bad;
        EXPECT_FALSE(bad.fromNotify(text));
        // A refused text leaves no records behind in a fresh object, even where another member
        // could be read.
        EXPECT_TRUE(bad.createList().isEmpty());
    }
}

TEST(ShareMessagesTest, SwitchStatusOpenedAndSideInformationNeedTheirMembers) {
    Share::ShareSwitchNotify switched;
    // An empty id is accepted as long as it is text, and the operator reads from the text "9" as
    // well as from a number. The checks below refuse a numeric id and a missing one.
    EXPECT_TRUE(switched.fromNotify("{\"data\":{\"id\":\"\",\"operator_uid\":\"9\"}}"));
    EXPECT_EQ(switched.id(), "");
    EXPECT_EQ(switched.operatorUID(), 9u);
    EXPECT_FALSE(Share::ShareSwitchNotify().fromNotify("{\"data\":{\"id\":3}}"));
    EXPECT_FALSE(Share::ShareSwitchNotify().fromNotify("{\"data\":{}}"));

    Share::ShareStatusNotify status;
    ASSERT_TRUE(status.fromNotify(
        "{\"data\":{\"id\":\"a1\",\"sheet_index\":4,\"video_play_state\":3,\"title\":\"t\"}}"));
    EXPECT_EQ(status.id(), "a1");
    EXPECT_EQ(status.sheetIndex(), 4);
    EXPECT_EQ(status.videoPlayState(), 3);
    // A field that is not carried reads 0.
    ASSERT_TRUE(status.fromNotify("{\"data\":{\"id\":\"a2\",\"sheet_index\":\"4\"}}"));
    EXPECT_EQ(status.sheetIndex(), 0);
    EXPECT_EQ(status.videoPlayState(), 0);
    EXPECT_FALSE(Share::ShareStatusNotify().fromNotify("{\"data\":{\"sheet_index\":4}}"));

    Share::OpenShareSuccessNotify opened;
    ASSERT_TRUE(opened.fromNotify("{\"data\":{\"share_id\":\"a1\",\"from_user_id\":77}}"));
    EXPECT_EQ(opened.shareID(), "a1");
    EXPECT_EQ(opened.fromUserID(), 77);
    EXPECT_FALSE(Share::OpenShareSuccessNotify().fromNotify("{\"data\":{\"share_id\":\"a1\"}}"));
    // A sender of 0 is refused just like a missing one, so whoever handles an accepted
    // notification does not get 0 as the user.
    EXPECT_FALSE(Share::OpenShareSuccessNotify().fromNotify(
        "{\"data\":{\"share_id\":\"a1\",\"from_user_id\":0}}"));
    EXPECT_FALSE(Share::OpenShareSuccessNotify().fromNotify("{\"data\":{\"from_user_id\":77}}"));

    Share::ReceiveSEINotify sei;
    // The payload is text that happens to hold JSON; it is handed on as it came. Both members are
    // required, as the two checks below show by leaving out one at a time.
    ASSERT_TRUE(sei.fromNotify("{\"data\":{\"stream_id\":\"mac_u1\",\"seiData\":\"{}\"}}"));
    EXPECT_EQ(sei.streamID(), "mac_u1");
    EXPECT_EQ(sei.seiData(), "{}");
    EXPECT_FALSE(Share::ReceiveSEINotify().fromNotify("{\"data\":{\"stream_id\":\"mac_u1\"}}"));
    EXPECT_FALSE(Share::ReceiveSEINotify().fromNotify("{\"data\":{\"seiData\":\"{}\"}}"));
}

TEST(ShareMessagesTest, TheShareNotificationNamesGiveTheirKeysInEveryRoom) {
    const CommandTable table = builtIn();
    struct Case {
        const char* name;
        int key;
    };
    const Case cases[] = {
        {"/share/notify_share_list", 1401},
        {"/share/notify_share_switch", 1402},
        {"/share/notify_share_status", 1403},
        {"/share/notify_open_share_success", 1404},
    };
    for (const Case& c : cases) {
        // The lookup also takes the room type, so each name is tried in a meeting and in a large
        // class and must give the same key in both.
        for (ConferenceType type : {kConferenceTypeMeeting, kConferenceTypeLargeClass}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(type));
            // Starts at 0, which is none of the expected keys, so a lookup that returned true
            // without writing the key would fail the comparison.
            NotifyCommandKey key = NotifyCommandKey(0);
            ASSERT_TRUE(table.findNotify(c.name, &key, type));
            EXPECT_EQ(static_cast<int>(key), c.key);
        }
    }
}

}  // namespace
