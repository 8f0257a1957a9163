// The base area's wire forms and the notification rows without a gateway:
// what each base request carries to which API, how the base replies and the
// error notification read, and which notification names find their keys.
#include <gtest/gtest.h>

#include <limits>

#include "platform/sdk_engine/base/kivo_base_error_notify.h"
#include "platform/sdk_engine/base/kivo_base_requests.h"
#include "platform/sdk_engine/base/kivo_base_responses.h"
#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/kivo_gateway_fields.h"
#include "platform/sdk_engine/tests/built_in_rows.h"

namespace {

using namespace KivoGateway;

// Each call builds a new table, so a test cannot see rows that another one added or changed.
CommandTable builtIn() {
    return sdk_engine_test::builtInRows();
}

using sdk_engine_test::wireOf;

TEST(BaseWireTest, EachRequestCarriesItsFieldsToItsApi) {
    Base::TestBuildControlRequest bit;
    // The largest 64-bit value fits neither a signed 64-bit integer nor a double exactly. The
    // expected text has all twenty digits, so a detour through either type would show.
    bit.setTargetBit(std::numeric_limits<quint64>::max());
    Base::SetLocalDataRequest set;
    set.setKey("k");
    // The quote inside the value must arrive escaped, as v\"1, or the parameter text would no
    // longer be valid JSON.
    set.setValue("v\"1");
    Base::GetLocalDataRequest get;
    get.setKey("k2");
    Base::SetDefaultUserInfoRequest user;
    user.setName("Ann");
    struct Case {
        const IKivoGatewayRequest* request;
        int key;
        const char* api;
        const char* params;
    };
    const Case cases[] = {
        {&bit, 0, "/base/test_build_control", "{\"target_bit\":18446744073709551615}"},
        {&set, 1, "/base/set_local_data", "{\"key\":\"k\",\"value\":\"v\\\"1\"}"},
        {&get, 2, "/base/get_local_data", "{\"key\":\"k2\"}"},
        {&user, 3, "/base/set_default_user_info", "{\"name\":\"Ann\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        EXPECT_EQ(static_cast<int>(c.request->commandKey()), c.key);
        // wireOf() resolves the API for a meeting room and builds the text from the row; nothing
        // is sent.
        const auto wire = wireOf(*c.request);
        EXPECT_EQ(wire.first, QString(c.api));
        EXPECT_EQ(wire.second, QByteArray(c.params));
    }
}

// Six members are set here and seven are left alone. The unset ones are expected as empty texts,
// so a member missing from the map fails the comparison just as a misnamed one does.
TEST(BaseWireTest, AppInfoCarriesAllThirteenMembersUnderTheSettingsStoresNames) {
    GatewayAppInfo info;
    info.deviceName = "host";
    info.language = "zh_CN";
    info.systemVersion = "sys";
    info.storageInfo = "disks";
    info.mac = "AA:BB";
    info.distributionNumber = "1";
    Base::SetAppInfoRequest request;
    request.setAppInfo(info);
    EXPECT_EQ(static_cast<int>(request.commandKey()), 4);
    const auto wire = wireOf(request);
    EXPECT_EQ(wire.first, "/base/set_app_info");
    // The comparison is byte for byte, which works because the names come out in alphabetical
    // order whatever order the members were set in.
    EXPECT_EQ(wire.second,
              QByteArray("{\"androidid\":\"\",\"device_name\":\"host\",\"distribution_number\":"
                         "\"1\",\"idfa\":\"\",\"imei\":\"\",\"ip\":\"\",\"language\":\"zh_CN\","
                         "\"mac\":\"AA:BB\",\"oaid\":\"\",\"product_id\":\"\",\"storage_info\":"
                         "\"disks\",\"system_version\":\"sys\",\"ua\":\"\"}"));
}

TEST(BaseWireTest, BuildControlIsValidOnlyForASuccessThatReportsTheBitValid) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The member has to be a JSON boolean: the text "true" and the number 1 are not converted, and
    // an absent member counts as not valid.
    const Case cases[] = {
        {"{\"ret\":{\"code\":0},\"data\":{\"valid\":true}}", true},
        {"{\"ret\":{\"code\":0},\"data\":{\"valid\":false}}", false},
        {"{\"ret\":{\"code\":0},\"data\":{}}", false},
        {"{\"ret\":{\"code\":0},\"data\":{\"valid\":\"true\"}}", false},
        {"{\"ret\":{\"code\":0},\"data\":{\"valid\":1}}", false},
        {"{\"ret\":{\"code\":5},\"data\":{\"valid\":true}}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Base::TestBuildControlResponse response;
        response.fromResponse(c.text);
        EXPECT_EQ(response.isValid(), c.valid);
    }
}

TEST(BaseWireTest, LocalDataReplyNeedsKeyAndValueTexts) {
    // An empty value is a proper answer. Presence and type are what count, so "value":"" parses
    // while a missing value does not.
    Base::GetLocalDataResponse good;
    EXPECT_TRUE(
        good.fromResponse("{\"ret\":{\"code\":0},\"data\":{\"key\":\"k\",\"value\":\"\"}}"));
    EXPECT_EQ(good.key(), "k");
    EXPECT_EQ(good.value(), "");
    // The first two texts carry a good key and a bad value. The key must still read as empty
    // afterwards, so a failed parse leaves no half-filled reply behind.
    for (const char* bad : {"{\"ret\":{\"code\":0},\"data\":{\"key\":\"k\"}}",
                            "{\"ret\":{\"code\":0},\"data\":{\"key\":\"k\",\"value\":7}}",
                            "{\"ret\":{\"code\":0},\"data\":{\"key\":null,\"value\":\"v\"}}"}) {
        SCOPED_TRACE(bad);
        Base::GetLocalDataResponse response;
        EXPECT_FALSE(response.fromResponse(bad));
        EXPECT_EQ(response.key(), "");
        EXPECT_EQ(response.value(), "");
    }
}

TEST(BaseWireTest, ErrorNotifyNeedsAnIntCodeAndAtMostATextMessage) {
    struct Case {
        const char* json;
        bool parsed;
        int code;
        const char* message;
    };
    // A whole number written as -7.0 is accepted, while 2.5 is not. 4294967296 is 2^32, which a
    // plain cut to 32 bits would turn into 0, so it has to be refused by range. A message may be
    // absent, but one of another type fails the whole notification, even beside a good code.
    const Case cases[] = {
        {"{\"data\":{\"code\":21,\"message\":\"bye\"}}", true, 21, "bye"},
        {"{\"data\":{\"code\":16}}", true, 16, ""},
        {"{\"data\":{\"code\":-7.0,\"message\":\"\"}}", true, -7, ""},
        {"{\"data\":{\"code\":\"21\"}}", false, 0, ""},
        {"{\"data\":{\"code\":2.5}}", false, 0, ""},
        {"{\"data\":{\"code\":4294967296}}", false, 0, ""},
        {"{\"data\":{\"code\":21,\"message\":3}}", false, 0, ""},
        {"{\"data\":{\"message\":\"m\"}}", false, 0, ""},
        {"{\"data\":[1]}", false, 0, ""},
        {"{\"code\":21}", false, 0, ""},
        {"[{\"data\":{\"code\":21}}]", false, 0, ""},
        {"{\"data\":{\"code\":21", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Base::ErrorNotify notify;
        EXPECT_EQ(notify.fromNotify(c.json), c.parsed);
        EXPECT_EQ(notify.isValid(), c.parsed);
        // Refused rows expect code 0 and no message: with {"code":21,"message":3} the 21 must not
        // stay behind.
        EXPECT_EQ(static_cast<int>(notify.errorCode()), c.code);
        EXPECT_EQ(notify.message(), QString(c.message));
        // The raw text is kept even when the parse fails, so a receiver can still log what came.
        EXPECT_EQ(notify.json(), QString(c.json));
    }
}

TEST(BaseWireTest, WholeNumbersAreReadOnlyInRange) {
    struct Case {
        QVariant value;
        bool ok;
        qint64 number;
    };
    // The limits are those of int, tried from both sides: -2147483648 is the lowest accepted value
    // and 2147483648 is one past the highest, as integer and as double. Infinity and NaN have to
    // be refused before a cast, which would be undefined for them. QVariant itself would turn "7"
    // into 7 and true into 1; the reader must accept neither.
    const Case cases[] = {
        {QVariant(qint64(7)), true, 7},
        {QVariant(7.0), true, 7},
        {QVariant(-2147483648.0), true, -2147483648LL},
        {QVariant(2147483648.0), false, 0},
        {QVariant(qint64(2147483648LL)), false, 0},
        {QVariant(qint64(-2147483648LL)), true, -2147483648LL},
        {QVariant(qint64(2147483647)), true, 2147483647},
        {QVariant(qint64(-2147483649LL)), false, 0},
        {QVariant(7.5), false, 0},
        {QVariant(std::numeric_limits<double>::infinity()), false, 0},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), false, 0},
        {QVariant(QString("7")), false, 0},
        {QVariant(true), false, 0},
        {QVariant(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // Starts at 0, the number the refused rows expect, so a refusal that still wrote its value
        // would show.
        qint64 out = 0;
        EXPECT_EQ(readWholeNumber(c.value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max(), &out),
                  c.ok);
        EXPECT_EQ(out, c.number);
    }
    // 2^63 is one more than the largest qint64. That maximum rounds up to 2^63 when it becomes a
    // double, so a plain "value <= max" on doubles would let this value through and the cast after
    // it would overflow.
    qint64 big = 0;
    EXPECT_FALSE(readWholeNumber(QVariant(9223372036854775808.0),
                                 std::numeric_limits<qint64>::min(),
                                 std::numeric_limits<qint64>::max(), &big));
}

TEST(NotifyRowsTest, NamesFindTheirKeysAndFamilyRowsOnlyTheCurrentFamily) {
    const CommandTable table = builtIn();
    struct Case {
        const char* name;
        int type;
        int key;  // 0: no key
    };
    // Names under /base and /strata_room match whatever the type is. A family name matches only
    // when the type selects that family: types 1 and 4 both lead to /meeting_room, type 3 to
    // /edu_1v1_room. With type 0 no family is put in, so the meeting name finds nothing and only
    // the row's own spelling with {family} matches. A bare prefix or an empty name finds no key.
    const Case cases[] = {
        {"/base/notify_error", 0, 1101},
        {"/meeting_room/notify_room_status", 1, 1201},
        {"/meeting_room/notify_user_status", 4, 1202},
        {"/edu_1v1_room/notify_user_list_status", 3, 1203},
        {"/edu_1v1_room/notify_user_status", 1, 0},
        {"/meeting_room/notify_user_status", 3, 0},
        {"/meeting_room/notify_user_status", 0, 0},
        {"/{family}/notify_user_status", 0, 1202},
        {"/meeting_room/notify_nothing", 1, 0},
        {"/strata_room/notify_kickout", 1, 1301},
        {"/strata_room/notify_tempbroken", 0, 1302},
        {"/strata_room/notify_reconnect", 3, 1303},
        {"/strata_room/notify_disconnect", 5, 1304},
        {"/strata_room/notify_receive_sei", 1, 1305},
        {"/meeting_room/", 1, 0},
        {"", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        // Starts at 0, the value the rows without a key expect, so a lookup that fails must not
        // leave a key here.
        NotifyCommandKey key = NotifyCommandKey(0);
        EXPECT_EQ(table.findNotify(c.name, &key, ConferenceType(c.type)), c.key != 0);
        EXPECT_EQ(static_cast<int>(key), c.key);
    }
}

TEST(NotifyRowsTest, RoomLoginIsTheFamilysLoginFollowedByTheEngineRooms) {
    const CommandTable table = builtIn();
    // One row holds both calls of the login: its own API, whose family part depends on the
    // conference type, and followUpApi for the engine room.
    const CommandRoute* login = table.find(kRequestRoomLogin);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(resolveApi(*login, kConferenceTypeMeeting), "/meeting_room/login_room");
    EXPECT_EQ(resolveApi(*login, kConferenceTypeOneToOneClass), "/edu_1v1_room/login_room");
    EXPECT_EQ(resolveApi(login->followUpApi, kConferenceTypeMeeting), "/strata_room/login_room");
    // An unknown key gives null rather than an empty row, so callers have to test the pointer
    // before they use it, as wireOf() does.
    EXPECT_EQ(table.find(RequestCommandKey(9999)), nullptr);
}

}  // namespace
