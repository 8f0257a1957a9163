// The gateway manager's wire forms without a gateway: reply parsing, the
// exact JSON writer, the init JSON, the parameter selection and the family
// of "{family}" rows, and the request records.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/sdk_engine/gateway_init_config.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_log.h"
#include "platform/sdk_engine/kivo_gateway_response.h"
#include "platform/sdk_engine/kivo_json_text.h"
#include "platform/sdk_engine/large_room/kivo_large_room_update_stream_request.h"
#include "platform/sdk_engine/plugin/kivo_gateway_plugin_request.h"
#include "platform/sdk_engine/plugin/kivo_gateway_plugin_rows.h"

namespace {

using KivoGateway::CommandRoute;
using KivoGateway::IKivoGatewayResponse;

TEST(GatewayResponseTest, ReadsTheCodeAndDataOfEveryReplyShape) {
    const int kInvalid = KivoGateway::kErrorInvalidResponse;
    struct Case {
        const char* text;
        bool valid;
        int code;
        int dataN;  // params()["n"], 0 when absent
    };
    const Case cases[] = {
        {"{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"n\":3}}", true, 0, 3},
        {"{\"ret\":{\"code\":1000,\"message\":\"no\"}}", true, 1000, 0},
        {"{\"ret\":{\"code\":-2}}", true, -2, 0},
        {"{\"ret\":{\"code\":7.0}}", true, 7, 0},
        {"", false, kInvalid, 0},
        {"not json", false, kInvalid, 0},
        {"[1,2]", false, kInvalid, 0},
        {"{\"data\":{\"n\":3}}", false, kInvalid, 0},
        {"{\"ret\":{}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":\"0\"}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":0.5}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":2147483647}}", true, 2147483647, 0},
        {"{\"ret\":{\"code\":-2147483648}}", true, -2147483647 - 1, 0},
        {"{\"ret\":{\"code\":2147483647.0}}", true, 2147483647, 0},
        {"{\"ret\":{\"code\":-2147483648.0}}", true, -2147483647 - 1, 0},
        {"{\"ret\":{\"code\":2147483648}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":2147483648.0}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":-2147483649.0}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":-2147483649}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":null}}", false, kInvalid, 0},
        {"{\"ret\":{\"code\":0},\"data\":[1]}", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IKivoGatewayResponse response;
        EXPECT_EQ(response.fromResponse(c.text), c.valid);
        EXPECT_EQ(response.isValid(), c.valid);
        EXPECT_EQ(response.errorCode(), c.code);
        EXPECT_EQ(response.response(), QString(c.text));
        EXPECT_EQ(response.params().value("n").toInt(), c.dataN);
    }
}

// A typed reply that needs "count" on success.
class CountResponse : public IKivoGatewayResponse {
  public:
    int count = -1;

  protected:
    bool readParams(const QVariantMap& params) override {
        if (!params.contains("count"))
            return false;
        count = params.value("count").toInt();
        return true;
    }
};

TEST(GatewayResponseTest, TypedResponsesReadTheirFieldsOnSuccessAndConvertToThemselves) {
    QSharedPointer<IKivoGatewayResponse> response =
        KivoGateway::createResponse(KivoGateway::responseOf<CountResponse>());
    EXPECT_TRUE(response->fromResponse("{\"ret\":{\"code\":0},\"data\":{\"count\":4}}"));
    ASSERT_NE(response->convert<CountResponse>(), nullptr);
    EXPECT_EQ(response->convert<CountResponse>()->count, 4);
    // Success without the field: still success, but not valid.
    EXPECT_FALSE(response->fromResponse("{\"ret\":{\"code\":0},\"data\":{}}"));
    EXPECT_EQ(response->errorCode(), 0);
    // A failure reply has no fields to read.
    EXPECT_TRUE(response->fromResponse("{\"ret\":{\"code\":9}}"));

    QSharedPointer<IKivoGatewayResponse> plain = KivoGateway::createResponse({});
    EXPECT_EQ(plain->convert<CountResponse>(), nullptr);
    plain->setErrorCode(KivoGateway::kErrorRequestTimeout);
    EXPECT_EQ(plain->errorCode(), -102);
    EXPECT_FALSE(plain->isValid());
}

TEST(GatewayJsonTextTest, KeepsIntegersExactAndEscapesTexts) {
    const QVariantMap value{
        {"big", qint64(9007199254740993LL)},
        {"max", quint64(18446744073709551615ULL)},
        {"neg", -5},
        {"half", 0.5},
        {"text", QString::fromUtf8("a\"b\\c\n\x01\xc3\xa9")},
        {"list", QVariantList{true, QVariant(), QStringList{"x"}}},
        {"nested", QVariantMap{{"k", 1u}}},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
    };
    EXPECT_EQ(KivoGateway::toJsonText(value),
              QByteArray("{\"big\":9007199254740993,\"half\":0.5,\"list\":[true,null,[\"x\"]],"
                         "\"max\":18446744073709551615,\"nan\":null,\"neg\":-5,"
                         "\"nested\":{\"k\":1},\"text\":\"a\\\"b\\\\c\\n\\u0001\xc3\xa9\"}"));
    EXPECT_EQ(KivoGateway::toJsonText(QVariantMap()), QByteArray("{}"));
}

TEST(GatewayLogTextTest, SecretsAreBlankedAndLongTextsCut) {
    EXPECT_EQ(KivoGateway::loggableText("{\"sdk_token\":\"t-1\",\"stream_id\":\"s\"}"),
              QByteArray("{\"sdk_token\":\"\",\"stream_id\":\"s\"}"));
    const QByteArray longText(5000, 'x');
    EXPECT_EQ(KivoGateway::loggableText(longText), QByteArray(4096, 'x') + "...(5000 bytes)");
    EXPECT_EQ(KivoGateway::loggableText(QByteArray(4096, 'y')), QByteArray(4096, 'y'));
}

TEST(GatewayInitConfigTest, EveryFieldBecomesItsInitMember) {
    KivoGateway::GatewayInitConfig config;
    EXPECT_EQ(QJsonDocument::fromJson(KivoGateway::gatewayInitJson(config))
                  .object()
                  .value("client_mode")
                  .toInt(),
              1);
    config.appVersion = "3.2.1";
    config.dataFolder = "/d/";
    config.clientMode = 2;
    config.strataIsTest = true;
    config.logFolder = "/l/";
    config.logVerbose = true;
    config.envType = 1;
    config.domainUrl = "http://h/";
    config.mediaCaFile = "/ca.pem";
    EXPECT_EQ(KivoGateway::gatewayInitJson(config),
              QByteArray("{\"app_version\":\"3.2.1\",\"client_mode\":2,\"data_folder\":\"/d/\","
                         "\"domain_url\":\"http://h/\",\"env_type\":1,"
                         "\"log\":{\"enable_verbose\":true,\"folder\":\"/l/\"},\"media_ca_file\":\"/ca.pem\","
                         "\"strata_istest\":true}"));
}

TEST(GatewayCommandTableTest, ParamsAreTheRowsKeysFromTheBody) {
    const CommandRoute route{"/m/x", {"a", "b", "absent"}, {}};
    const QVariantMap body{{"a", 1}, {"b", "t"}, {"extra", 2}};
    EXPECT_EQ(KivoGateway::wireParams(route, body), QByteArray("{\"a\":1,\"b\":\"t\"}"));
    EXPECT_EQ(KivoGateway::wireParams(CommandRoute{"/m/x", {}, {}}, body), QByteArray("{}"));
}

TEST(GatewayCommandTableTest, FamilyRowsFollowTheConferenceType) {
    const CommandRoute family{"/{family}/get_room_info", {}, {}};
    struct Case {
        int type;
        const char* api;
    };
    const Case cases[] = {{1, "/meeting_room/get_room_info"},
                          {4, "/meeting_room/get_room_info"},
                          {3, "/edu_1v1_room/get_room_info"},
                          {5, "/large_room/get_room_info"},
                          {0, ""},
                          {2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(KivoGateway::resolveApi(family, KivoGateway::ConferenceType(c.type)),
                  QString(c.api));
    }
    EXPECT_EQ(KivoGateway::resolveApi({"/large_room/update_stream", {}, {}},
                                      KivoGateway::kConferenceTypeNone),
              "/large_room/update_stream");
}

// A path row appends only a safe relative path of the body, and a body row
// sends one member's object whole: a page cannot reach another module.
TEST(GatewayCommandTableTest, PathRowsAppendOnlySafePathsAndBodyRowsSendOneObject) {
    KivoGateway::CommandTable table;
    KivoGateway::addPluginRows(table);
    const CommandRoute* route = table.find(KivoGateway::kRequestPluginRequest);
    ASSERT_NE(route, nullptr);
    struct Case {
        const char* url;
        const char* api;
    };
    const Case cases[] = {{"set_answer", "/plugin/set_answer"},
                          {"/timer/start", "/plugin/timer/start"},
                          {"a.b-c_d/e", "/plugin/a.b-c_d/e"},
                          {"AZaz09", "/plugin/AZaz09"},
                          {"a@b", ""},
                          {"", ""},
                          {"/", ""},
                          {"..", ""},
                          {"a/../b", ""},
                          {"./a", ""},
                          {"a//b", ""},
                          {"a/", ""},
                          {"//a", ""},
                          {"a?b", ""},
                          {"a%2f", ""},
                          {"a b", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const KivoGateway::Plugin::KivoGatewayPluginRequest request{QString(c.url)};
        EXPECT_EQ(KivoGateway::resolveApi(*route, KivoGateway::kConferenceTypeLargeClass,
                                          request.toVariantMap()),
                  QString(c.api));
    }
    EXPECT_EQ(KivoGateway::safeApiPath(QString(KivoGateway::kMaxApiPathLength, 'a')).size(),
              KivoGateway::kMaxApiPathLength);
    EXPECT_TRUE(KivoGateway::safeApiPath(QString(KivoGateway::kMaxApiPathLength + 1, 'a')).isEmpty());

    KivoGateway::Plugin::KivoGatewayPluginRequest request("x");
    EXPECT_EQ(request.commandKey(), 901);
    EXPECT_EQ(KivoGateway::wireParams(*route, request.toVariantMap()), QByteArray("{}"));
    request.setData({{"b", "&"}, {"a", 1}});
    EXPECT_EQ(KivoGateway::wireParams(*route, request.toVariantMap()),
              QByteArray("{\"a\":1,\"b\":\"&\"}"));

    const CommandRoute* opened = table.find(KivoGateway::kRequestPluginGetOpenedPlugins);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->api, "/plugin/get_opened_plugins");
    KivoGateway::NotifyCommandKey notify{};
    ASSERT_TRUE(table.findNotify("/plugin/notify", &notify));
    EXPECT_EQ(notify, KivoGateway::kNotifyPluginNotify);
}

TEST(GatewayCommandTableTest, LaterRowsReplaceEarlierOnes) {
    KivoGateway::CommandTable table;
    const auto key = KivoGateway::RequestCommandKey(5);
    EXPECT_EQ(table.find(key), nullptr);
    table.add(key, {"/a/b", {}, {}});
    table.add(key, {"/a/c", {}, {}});
    ASSERT_NE(table.find(key), nullptr);
    EXPECT_EQ(table.find(key)->api, "/a/c");

    KivoGateway::NotifyCommandKey notify{};
    EXPECT_FALSE(table.findNotify("/a/n", &notify));
    table.addNotify("/a/n", KivoGateway::NotifyCommandKey(1201));
    ASSERT_TRUE(table.findNotify("/a/n", &notify));
    EXPECT_EQ(static_cast<int>(notify), 1201);
}

TEST(GatewayRequestTest, FlagsStartAtOneAndUpdateStreamCarriesItsFields) {
    using KivoGateway::LargeRoom::UpdateStreamRequest;
    UpdateStreamRequest request("mac_main_u1_r1", UpdateStreamRequest::kStreamTypeMediaFile,
                                UpdateStreamRequest::kOperateTypeStop);
    EXPECT_EQ(request.commandKey(), 811);
    EXPECT_EQ(request.flags(), 1u);
    request.setFlag(4);
    EXPECT_EQ(request.flags(), 5u);
    request.setFlag(1, false);
    EXPECT_EQ(request.flags(), 4u);
    EXPECT_TRUE(request.testFlag(4));
    request.setFlags(0);
    EXPECT_FALSE(request.testFlag(4));

    const QJsonObject body = request.toJsonFromQVariantMap();
    EXPECT_EQ(body.value("stream_id").toString(), "mac_main_u1_r1");
    EXPECT_EQ(body.value("stream_type").toInt(), 4);
    EXPECT_EQ(body.value("operate_type").toInt(), 3);
    EXPECT_EQ(body.size(), 3);

    KivoGateway::KivoGatewayEmptyRequest empty(KivoGateway::RequestCommandKey(504));
    EXPECT_TRUE(empty.toJsonFromQVariantMap().isEmpty());
    empty.setCommandKey(KivoGateway::RequestCommandKey(502));
    EXPECT_EQ(empty.commandKey(), 502);
}

}  // namespace
