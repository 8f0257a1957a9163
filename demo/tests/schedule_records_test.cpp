/*
 * Checks the schedule library's two halves without a network: parameters go in and the request
 * body is read as a map, or answer text goes in and the parsed fields are read back. The body
 * tests fill a parameter record, build a request from it and inspect what toQueryParam returns.
 * The answer tests call fromResponse first, since the validity, error code, token and conference
 * accessors read what that call parsed. The two directions have different defaults: a fresh create
 * parameter has chat enabled, while an answer without settings reads it as disabled.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "schedule/schedule_requests.h"
#include "schedule/schedule_responses.h"

using namespace kivo_halla;
using namespace kivo_halla::schedule;
using namespace kivo_halla::schedule_params;

namespace {

// A QVariantMap keeps its keys sorted, so the expected lists below are alphabetical, whatever
// order the body was filled in. A value that is no map gives an empty list, so a missing entry
// fails the comparison.
QStringList keysOf(const QVariant& value) {
    return value.toMap().keys();
}

TEST(ScheduleBodiesTest, CreateSendsOnlyWhatIsSetAndNoNamesOrHostMail) {
    CreateConferenceParam param;
    param.host = Attendee{7, "host@x", "123", "Host"};
    param.attendees = {Attendee{8, "a@x", "1", "A"}, Attendee{9, "b@x", "2", "B"}};
    QVariantMap body = KivoCreateConferenceRequest(param).toQueryParam();
    // Recurrence and cloud room are left out while the parameter holds their defaults; the loop
    // below sets both and finds them in the body.
    EXPECT_FALSE(body.contains("recurrence"));
    EXPECT_FALSE(body.contains("cloud_room"));
    // The host goes out with a name but no email, the attendees further down with an email but no
    // name, although both were filled in above.
    EXPECT_EQ(keysOf(body["host"]), (QStringList{"cellphone", "name", "uid"}));
    EXPECT_EQ(body["host"].toMap()["uid"].toULongLong(), 7u);
    const QVariantList attendees = body["attendees"].toList();
    ASSERT_EQ(attendees.size(), 2);
    for (const QVariant& attendee : attendees)
        EXPECT_EQ(keysOf(attendee), (QStringList{"cellphone", "email", "uid"}));
    // Settings are sent whole even when the caller touched none of them, so a new settings field
    // changes this count.
    EXPECT_EQ(keysOf(body["settings"]).size(), 13);
    EXPECT_EQ(body["settings"].toMap()["max_onstage_count"].toInt(), 2);
    EXPECT_TRUE(body["settings"].toMap()["enable_chat"].toBool());

    struct FrequencyCase {
        Recurrence::Frequency frequency;
        const char* text;
    };
    // The cast value 2 has no text of its own: its recurrence is still sent, week days included,
    // with freq reading as empty.
    for (const FrequencyCase& c : {FrequencyCase{Recurrence::kDaily, "daily"},
                                   FrequencyCase{Recurrence::kWeekly, "weekly"},
                                   FrequencyCase{static_cast<Recurrence::Frequency>(2), ""}}) {
        param.recurrence.frequency = c.frequency;
        param.recurrence.weekDays = {1, 3};
        param.cloudRoom.roomId = 5;
        body = KivoCreateConferenceRequest(param).toQueryParam();
        EXPECT_EQ(body["recurrence"].toMap()["freq"].toString(), QString(c.text));
        EXPECT_EQ(body["recurrence"].toMap()["week_days"].toList().size(), 2);
        EXPECT_EQ(keysOf(body["cloud_room"]), (QStringList{"cloud_room_id", "cloud_room_token", "name"}));
    }
}

TEST(ScheduleBodiesTest, CancelQueryAndGetCarryTheirOwnKeys) {
    // Comparing the whole map also proves that modify_type is absent for kModifyNone; another
    // value is sent as its number.
    EXPECT_EQ(KivoCancelConferenceRequest("r1", kModifyNone).toQueryParam(),
              (QVariantMap{{"room_id", "r1"}}));
    EXPECT_EQ(KivoCancelConferenceRequest("r1", static_cast<RecurrenceModifyType>(2))
                  .toQueryParam()["modify_type"].toInt(), 2);
    EXPECT_EQ(KivoGetConferenceRequest("r2").toQueryParam(), (QVariantMap{{"room_id", "r2"}}));
    QueryConferenceParam query;
    query.isIncludeAll = true;
    const QVariantMap body = KivoQueryConferenceRequest(query).toQueryParam();
    // All six keys are present though one field was set, so unset timestamps and paging go out
    // with their defaults.
    EXPECT_EQ(body.keys(), (QStringList{"begin_timestamp", "count", "end_timestamp",
                                        "is_include_all", "page", "status"}));
    // A number, not a JSON boolean.
    const QJsonObject json = QJsonObject::fromVariantMap(body);
    // Qt's JSON values call any number a double. A bool in the body would become a JSON boolean
    // here and fail this check.
    EXPECT_TRUE(json["is_include_all"].isDouble());
    EXPECT_EQ(json["is_include_all"].toInt(), 1);
}

TEST(ScheduleAnswersTest, EnvelopeDecidesValidityAndErrorCode) {
    struct Case {
        const char* answer;
        bool valid;
        int code;
        const char* token;
    };
    // In these cases 999001 goes with text that yields no JSON object, and 999002 with an object
    // that has no ret or whose code is no int. A ret without a code, or one that is no object,
    // counts as success with code 0. The token inside data wins over the one beside it, which is
    // used when data is absent.
    const Case cases[] = {
        {"ERROR: Operation canceled", false, 999001, ""},
        {"[]", false, 999001, ""},
        {"", false, 999001, ""},
        {"{\"data\":{}}", false, 999002, ""},
        {"{\"ret\":{\"code\":1004,\"message\":\"no\"}}", false, 1004, ""},
        {"{\"ret\":{}}", true, 0, ""},
        // A code that is no int is no success (one past int's range read as 0).
        {"{\"ret\":{\"code\":77777777777777777777777777777770}}", false, 999002, ""},
        {"{\"ret\":{\"code\":4294967296}}", false, 999002, ""},
        {"{\"ret\":{\"code\":\"busy\"}}", false, 999002, ""},
        {"{\"ret\":{\"code\":0},\"sdk_token\":\"top\"}", true, 0, "top"},
        {"{\"ret\":{\"code\":0},\"data\":{\"sdk_token\":\"inner\"},\"sdk_token\":\"top\"}", true,
         0, "inner"},
        {"{\"ret\":\"odd\",\"data\":{\"sdk_token\":\"t\"}}", true, 0, "t"},
        // A repeated name: the last member counts, as in Qt's own reading.
        {"{\"ret\":{\"code\":0},\"data\":{\"sdk_token\":\"first\"},\"data\":{\"sdk_token\":\"last\"}}",
         true, 0, "last"},
        // Repeated names in a text that is not strict JSON (a bare tab).
        {"{\"ret\":{},\"ret\":{},\"sdk_token\":\"a\tb\"}", false, 999001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        KivoQueryTokenResponse response;
        EXPECT_EQ(response.fromResponse(QString::fromUtf8(c.answer)), c.valid);
        EXPECT_EQ(response.isValid(), c.valid);
        EXPECT_EQ(response.errorCode(), c.code);
        EXPECT_EQ(response.token(), QString(c.token));
        // The raw text is kept for refused answers too.
        EXPECT_EQ(response.response(), QString::fromUtf8(c.answer));
    }
}

TEST(ScheduleAnswersTest, ConferencesReadWithThePeersFlagForms) {
    const char* answer = R"({"ret":{"code":0},"data":{"room_list":[
        {"room_id":"1","subject":"s","begin_timestamp":1700000000123,"room_type":5,
         "room_begintimestamp":17,"encrypted":2,"can_modify":0,
         "host":{"uid":9007199254740993,"name":"H","email":"e","cellphone":"c"},
         "attendees":[{"uid":3},{"uid":4,"name":"n"}],
         "recurrence":{"freq":"daily","count":2,"end_time":5,"week_days":[1,"2"]},
         "cloud_room":{"cloud_room_id":6,"occupied":true,"occupied_by":"x"}},
        {"room_id":"2","locked":1,"recurrence":{"freq":"monthly"},
         "settings":{"enable_chat":true,"is_auto_start":true,"max_onstage_count":9}},
        {"room_id":"3","locked":2}]}})";
    KivoQueryConferenceResponse response;
    ASSERT_TRUE(response.fromResponse(QString::fromUtf8(answer)));
    const QList<ConferenceInfo> rooms = response.conferenceInfos();
    // Stops the test here on a wrong count, as the indexing below needs three rooms.
    ASSERT_EQ(rooms.size(), 3);
    const ConferenceInfo& first = rooms[0];
    EXPECT_EQ(first.beginTimestamp, 1700000000123ull);
    EXPECT_EQ(first.roomType, 5);
    EXPECT_EQ(first.roomBeginTimestamp, 17);
    EXPECT_TRUE(first.locked);  // absent reads as locked
    EXPECT_TRUE(first.encrypted);
    EXPECT_FALSE(first.canModify);
    // This uid is 2^53 + 1, which a double cannot hold: read through one, it would come back as
    // 9007199254740992.
    EXPECT_EQ(first.host.uid, 9007199254740993ull);
    EXPECT_EQ(first.host.email, "e");
    ASSERT_EQ(first.attendees.size(), 2);
    EXPECT_EQ(first.attendees[1].name, "n");
    EXPECT_EQ(first.recurrence.frequency, Recurrence::kDaily);
    // The second day arrives as the string "2" and is still read as a number.
    EXPECT_EQ(first.recurrence.weekDays, (QList<int>{1, 2}));
    EXPECT_EQ(first.cloudRoom.roomId, 6);
    EXPECT_TRUE(first.cloudRoom.occupied);
    // No settings: the eleven flags false, the two unread ones at their defaults.
    EXPECT_FALSE(first.settings.enableHostCam || first.settings.enableChat ||
                 first.settings.enableRaiseHand);
    EXPECT_FALSE(first.settings.isAutoStart);
    EXPECT_EQ(first.settings.maxOnstageCount, 2);

    // A locked value of 1 reads as false and 2 as true, so a plain non-zero test would get this
    // room wrong.
    EXPECT_FALSE(rooms[1].locked);
    // An unknown frequency word, here "monthly", falls back to kNone and does not reject the room.
    EXPECT_EQ(rooms[1].recurrence.frequency, Recurrence::kNone);
    EXPECT_TRUE(rooms[1].settings.enableChat);
    // The answer carries is_auto_start true and max_onstage_count 9, yet both fields keep their
    // defaults, false and 2.
    EXPECT_FALSE(rooms[1].settings.isAutoStart);
    EXPECT_EQ(rooms[1].settings.maxOnstageCount, 2);
    EXPECT_TRUE(rooms[2].locked);

    KivoQueryConferenceResponse notAList;
    // Validity rests on the envelope: a room_list that is no list leaves the answer valid with no
    // conferences.
    EXPECT_TRUE(notAList.fromResponse("{\"ret\":{},\"data\":{\"room_list\":\"x\"}}"));
    EXPECT_TRUE(notAList.conferenceInfos().isEmpty());
    KivoCreateConferenceResponse created;
    EXPECT_TRUE(created.fromResponse("{\"ret\":{},\"data\":{\"room_id\":123}}"));
    // A numeric room_id is turned into its decimal text.
    EXPECT_EQ(created.meetingID(), "123");
}

}  // namespace
