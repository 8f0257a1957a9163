// Application configuration and proxy-service connection bodies.
#include <gtest/gtest.h>

#include <string>

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_config_messages.h"
#include "connection/accesshub/access_hub_mappings.h"
#include "connection/accesshub/access_hub_proxy_messages.h"

namespace {

using namespace KIVO::CONNECTION;

KivoAppInfo App(int32_t mode, const std::string& user_id) {
    KivoAppInfo app;
    app.app_id = 9;
    app.biz_type = 4;
    app.mode = mode;
    app.user_id = user_id;
    return app;
}

TEST(AccessHubConfigMessagesTest, AppConfigRequestKinds) {
    struct Case {
        int32_t kind;
        const char* config_type;
    };
    for (const Case& c : {Case{1, "init"}, Case{2, "bypass"}}) {
        AccessHubAppConfigRequestInput input;
        input.tx_id = 3;
        input.business_kind = c.kind;
        input.request_value = 1ull << 40;
        std::string body;
        ASSERT_TRUE(BuildGetAppConfigRequestBody(App(1, ""), input, &body));
        // First bytes of fields 1 to 8 in order; empty user id and text kept.
        const std::string type = c.config_type;
        const std::string expected = std::string("\x08\x03\x10\x09\x18\x04\x20\x01\x2A\x00", 10) +
                                     '\x32' + static_cast<char>(type.size()) + type + '\x38' +
                                     std::string("\x80\x80\x80\x80\x80\x20", 6) +
                                     std::string("\x42\x00", 2);
        EXPECT_EQ(body, expected) << c.kind;
    }
    for (int32_t kind : {0, 3, -1}) {
        AccessHubAppConfigRequestInput input;
        input.business_kind = kind;
        std::string body = "keep";
        EXPECT_FALSE(BuildGetAppConfigRequestBody(App(1, "u"), input, &body)) << kind;
        EXPECT_EQ(body, "keep");
    }
}

TEST(AccessHubConfigMessagesTest, AppConfigReplyReading) {
    proto::GetAppConfigResponse message;
    message.set_code(0);
    message.set_message("note");
    message.mutable_data()->set_tx_id(12);
    message.mutable_data()->set_config_text("{\"k\":1}");
    AccessHubAppConfigReply reply;
    ASSERT_TRUE(ReadGetAppConfigResponse(message.SerializeAsString(), &reply));
    EXPECT_EQ(AccessHubAppConfigError(reply.code), 0u);
    EXPECT_EQ(reply.message, "note");
    EXPECT_EQ(reply.tx_id, 12u);
    EXPECT_EQ(reply.config_text, "{\"k\":1}");

    message.set_code(7);
    message.clear_data();
    ASSERT_TRUE(ReadGetAppConfigResponse(message.SerializeAsString(), &reply));
    EXPECT_EQ(AccessHubAppConfigError(reply.code), 5700007u);
    EXPECT_EQ(reply.tx_id, 0u);
    EXPECT_EQ(reply.config_text, "");
    EXPECT_FALSE(ReadGetAppConfigResponse(std::string("\x12\x04no", 4), &reply));
}

TEST(AccessHubConfigMessagesTest, PushedConfigIgnoresFieldOne) {
    proto::PushAppConfig message;
    message.set_config_text("cfg");
    std::string without;
    ASSERT_TRUE(ReadPushAppConfig(message.SerializeAsString(), &without));
    message.set_string_1("anything");
    std::string with;
    ASSERT_TRUE(ReadPushAppConfig(message.SerializeAsString(), &with));
    EXPECT_EQ(with, "cfg");
    EXPECT_EQ(with, without);
    EXPECT_EQ(message.SerializeAsString().substr(0, 1), "\x0A");
    EXPECT_FALSE(ReadPushAppConfig(std::string("\x12\x09", 2), &with));
}

TEST(AccessHubConfigMessagesTest, UpwardMessageFields) {
    AccessHubUpwardInput input;
    input.tx_id = 17000000000001ull;
    input.service_name = kAccessHubDefaultPushServiceName;
    input.need_ack = false;
    std::string body;
    ASSERT_TRUE(BuildPCUpwardMessageBody(App(0, ""), input, &body));
    proto::PCUpwardMessage parsed;
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_EQ(parsed.tx_id(), input.tx_id);
    EXPECT_EQ(parsed.mode(), proto::MODE_TEST);
    EXPECT_EQ(parsed.service(), proto::SERVICE_PUSH);
    EXPECT_TRUE(parsed.has_user_id() && parsed.has_need_ack() && parsed.has_data());
    EXPECT_FALSE(parsed.need_ack());
    // All eight fields present, even the empty and false ones.
    EXPECT_EQ(body.substr(body.size() - 10),
              std::string("\x20\x02\x2A\x00\x30\x05\x38\x00\x42\x00", 10));
    EXPECT_EQ(body.substr(0, 1), "\x08");

    std::string upper = input.service_name;
    upper[0] = static_cast<char>(toupper(static_cast<unsigned char>(upper[0])));
    input.service_name = upper;
    input.need_ack = true;
    input.data = std::string("\xFF\x00", 2);
    ASSERT_TRUE(BuildPCUpwardMessageBody(App(2, "u"), input, &body));
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_EQ(parsed.mode(), proto::Mode_UNSET);
    EXPECT_TRUE(parsed.has_mode());
    EXPECT_EQ(parsed.service(), proto::SERVICE_UNSET);
    EXPECT_TRUE(parsed.has_service());
    EXPECT_TRUE(parsed.need_ack());
    EXPECT_EQ(parsed.data(), std::string("\xFF\x00", 2));
}

TEST(AccessHubConfigMessagesTest, ProxyReplies) {
    proto::PCUpwardMessageAck ack;
    ack.set_tx_id(41);
    uint64_t tx_id = 0;
    ASSERT_TRUE(ReadPCUpwardMessageAck(ack.SerializeAsString(), &tx_id));
    EXPECT_EQ(tx_id, 41u);

    proto::PCEstablished established;
    established.set_elapse_ms(12);
    established.set_source(2);
    AccessHubProxyEstablished out;
    ASSERT_TRUE(ReadPCEstablished(established.SerializeAsString(), &out));
    EXPECT_EQ(out.elapse_ms, 12u);
    EXPECT_EQ(out.source, 2u);

    EXPECT_TRUE(ReadPCBroken(""));
    // Unknown fields do not make a break unreadable.
    EXPECT_TRUE(ReadPCBroken(std::string("\x08\x01", 2)));
    EXPECT_FALSE(ReadPCBroken(std::string("\x0A\x05", 2)));

    proto::PCDownwardMessage down;
    down.set_data(std::string("\x00\x80\xFF", 3));
    std::string data;
    ASSERT_TRUE(ReadPCDownwardMessage(down.SerializeAsString(), &data));
    EXPECT_EQ(data, std::string("\x00\x80\xFF", 3));

    const std::string bad("\x08", 1);
    EXPECT_FALSE(ReadPCUpwardMessageAck(bad, &tx_id));
    EXPECT_FALSE(ReadPCEstablished(bad, &out));
    EXPECT_FALSE(ReadPCDownwardMessage(bad, &data));
}

}  // namespace
