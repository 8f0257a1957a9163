// Wire rules every access-hub message shares: closed enumerations, presence,
// field order, unknown fields, integer encodings and untouched byte texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_mappings.h"

namespace {

std::string Varint(uint64_t value) {
    std::string out;
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
    return out;
}

std::string Key(int field, int wire_type) {
    return Varint(static_cast<uint64_t>(field) << 3 | static_cast<uint64_t>(wire_type));
}

std::string Text(int field, const std::string& text) {
    return Key(field, 2) + Varint(text.size()) + text;
}

TEST(AccessHubTypesTest, MsgTypeValidityFollowsTheDeclaredRanges) {
    for (int value : {0, 1, 13, 27, 50, 53, 100, 103})
        EXPECT_TRUE(proto::MsgType_IsValid(value)) << value;
    for (int value : {-1, 28, 49, 54, 99, 104})
        EXPECT_FALSE(proto::MsgType_IsValid(value)) << value;
    EXPECT_EQ(proto::MsgType_Name(static_cast<proto::MsgType>(27)),
              "MSG_TYPE_ACCESSHUB_DISPATCH_RESPONSE");
    EXPECT_EQ(proto::MsgType_Name(static_cast<proto::MsgType>(6)), "MSG_TYPE_HTTP_REQUEST_DROPED");
    EXPECT_EQ(proto::MsgType_Name(static_cast<proto::MsgType>(28)), "");
}

TEST(AccessHubTypesTest, ResultCodeValidityFollowsTheDeclaredRanges) {
    for (int value : {0, 10000, 10006, 20000, 20014})
        EXPECT_TRUE(proto::ResultCode_IsValid(value)) << value;
    for (int value : {1, 9999, 10007, 19999, 20015})
        EXPECT_FALSE(proto::ResultCode_IsValid(value)) << value;
}

TEST(AccessHubTypesTest, NameToValueIsExact) {
    proto::Mode mode = proto::MODE_ALPHA;
    ASSERT_TRUE(proto::Mode_Parse("Mode_UNSET", &mode));
    EXPECT_EQ(mode, proto::Mode_UNSET);
    EXPECT_FALSE(proto::Mode_Parse("MODE_UNSET", &mode));
    EXPECT_FALSE(proto::Mode_Parse("MODE_ONLINE ", &mode));
    proto::Action action = proto::ACTION_RESERVED;
    ASSERT_TRUE(proto::Action_Parse("ACTION_NEXT_GROUP", &action));
    EXPECT_EQ(action, 5);
    proto::Service service = proto::SERVICE_UNSET;
    ASSERT_TRUE(proto::Service_Parse("SERVICE_PUSH", &service));
    EXPECT_EQ(service, 5);
    EXPECT_EQ(proto::Method_Name(proto::METHOD_POST), "METHOD_POST");
    EXPECT_EQ(proto::ResultCode_Name(proto::ACCESSHUB_INVALID_SIGNATURE),
              "ACCESSHUB_INVALID_SIGNATURE");
}

TEST(AccessHubTypesTest, TypeNamesArePackageQualified) {
    EXPECT_EQ(proto::HTTPRequest().GetTypeName(), "proto.HTTPRequest");
    EXPECT_EQ(proto::HTTPRequest_HTTPHeader().GetTypeName(), "proto.HTTPRequest.HTTPHeader");
    EXPECT_EQ(proto::Redirect().GetTypeName(), "proto.Redirect");
    EXPECT_EQ(proto::HTTPRequestDroped().GetTypeName(), "proto.HTTPRequestDroped");
}

TEST(AccessHubTypesTest, UnsetMessagesSerializeEmpty) {
    std::string body = "x";
    ASSERT_TRUE(proto::PCBroken().SerializeToString(&body));
    EXPECT_TRUE(body.empty());
    ASSERT_TRUE(proto::HTTPRequest().SerializeToString(&body));
    EXPECT_TRUE(body.empty());
    ASSERT_TRUE(proto::UADispatchResponse().SerializeToString(&body));
    EXPECT_TRUE(body.empty());
    EXPECT_TRUE(proto::HTTPRequest().IsInitialized());
}

TEST(AccessHubTypesTest, ZeroAndEmptyFieldsStayOnTheWireWhenSet) {
    proto::GetAppConfigResponse message;
    message.set_code(0);
    message.set_message("");
    message.mutable_data();
    std::string body;
    ASSERT_TRUE(message.SerializeToString(&body));
    EXPECT_EQ(body, std::string("\x08\x00\x12\x00\x1A\x00", 6));
}

TEST(AccessHubTypesTest, UnknownEnumValueIsKeptAsUnknownFieldAfterKnownOnes) {
    // Field 15 `service` holds 9, which the enumeration does not list.
    const std::string input = Key(15, 0) + Varint(9) + Text(9, "/a");
    proto::HTTPRequest message;
    ASSERT_TRUE(message.ParseFromString(input));
    EXPECT_FALSE(message.has_service());
    EXPECT_EQ(message.service(), proto::SERVICE_UNSET);
    EXPECT_EQ(message.path(), "/a");
    std::string body;
    ASSERT_TRUE(message.SerializeToString(&body));
    EXPECT_EQ(body, Text(9, "/a") + Key(15, 0) + Varint(9));
}

TEST(AccessHubTypesTest, UnknownFieldsSurviveARoundTrip) {
    const std::string unknown = Key(9, 0) + Varint(300) + Text(10, "keep");
    proto::PCDownwardMessage message;
    ASSERT_TRUE(message.ParseFromString(Text(1, "d") + unknown));
    EXPECT_EQ(message.data(), "d");
    std::string body;
    ASSERT_TRUE(message.SerializeToString(&body));
    EXPECT_EQ(body, Text(1, "d") + unknown);
    message.Clear();
    ASSERT_TRUE(message.SerializeToString(&body));
    EXPECT_TRUE(body.empty());
}

TEST(AccessHubTypesTest, TextFieldsCarryInvalidUtf8Unchanged) {
    const std::string bad("\xC3\x28\xFF\xFE\x00z", 6);
    proto::HTTPRequest message;
    message.set_user_id(bad);
    message.set_path(bad);
    message.add_headers()->set_name(bad);
    std::string body;
    ASSERT_TRUE(message.SerializeToString(&body));
    proto::HTTPRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_EQ(parsed.user_id(), bad);
    EXPECT_EQ(parsed.path(), bad);
    EXPECT_EQ(parsed.headers(0).name(), bad);

    proto::AccesshubDispatchGroup group;
    ASSERT_TRUE(group.ParseFromString(Text(2, bad)));
    EXPECT_EQ(group.quic_addresses(0), bad);
}

TEST(AccessHubTypesTest, IntegerEncodings) {
    proto::CloseConnection close;
    close.set_action(-1);
    std::string body;
    ASSERT_TRUE(close.SerializeToString(&body));
    // A negative int32 is sign-extended to ten bytes.
    EXPECT_EQ(body, std::string("\x18\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", 11));

    proto::PCUpwardMessage up;
    up.set_need_ack(true);
    up.set_tx_id(UINT64_MAX);
    ASSERT_TRUE(up.SerializeToString(&body));
    EXPECT_EQ(body, Key(1, 0) + Varint(UINT64_MAX) + std::string("\x38\x01", 2));
}

TEST(AccessHubTypesTest, RepeatedNumbersAreWrittenUnpackedAndReadEitherWay) {
    proto::AccesshubDispatchResponseData data;
    data.add_ports(80);
    data.add_ports(443);
    std::string body;
    ASSERT_TRUE(data.SerializeToString(&body));
    EXPECT_EQ(body, std::string("\x28\x50\x28\xBB\x03", 5));

    const std::string packed = Key(5, 2) + Varint(3) + Varint(80) + Varint(443);
    proto::AccesshubDispatchResponseData from_packed;
    ASSERT_TRUE(from_packed.ParseFromString(packed));
    ASSERT_EQ(from_packed.ports_size(), 2);
    EXPECT_EQ(from_packed.ports(1), 443u);

    proto::UADispatchResponseData ua;
    ua.add_uint32_list_9(7);
    ASSERT_TRUE(ua.SerializeToString(&body));
    EXPECT_EQ(body, std::string("\x48\x07", 2));
    ASSERT_TRUE(ua.ParseFromString(std::string("\x4A\x02\x01\x02", 4)));
    EXPECT_EQ(ua.uint32_list_9_size(), 2);
}

TEST(AccessHubTypesTest, MalformedBodiesFailToParse) {
    const std::vector<std::string> bodies = {
        std::string("\x0A\x05"
                    "ab",
                    4),                                                       // length past the end
        std::string("\x08", 1),                                               // key without value
        std::string("\x08\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", 12),  // varint too long
        std::string("\x00\x01", 2),                                           // field number 0
        std::string("\x0B", 1),  // group start never closed
    };
    for (const auto& body : bodies) {
        proto::GetAppConfigResponse message;
        EXPECT_FALSE(message.ParseFromString(body)) << testing::PrintToString(body);
    }
}

// Messages the client defines but never builds: a body written by hand with
// every field in table order must land in the named fields and come back
// byte for byte.
TEST(AccessHubTypesTest, MessagesOutsideClientUseKeepTheirFieldNumbers) {
    {
        const std::string wire = Key(1, 0) + Varint(3) + Key(2, 0) + Varint(4) + Text(3, "test") +
                                 Text(4, "s4") + Text(5, "rid") + Text(6, "acc") + Text(7, "svc") +
                                 Text(8, "127.0.0.1:80");
        proto::ProxyConnect m;
        ASSERT_TRUE(m.ParseFromString(wire));
        EXPECT_EQ(m.app_id(), 3u);
        EXPECT_EQ(m.biz_type(), 4u);
        EXPECT_EQ(m.mode_name(), "test");
        EXPECT_EQ(m.string_4(), "s4");
        EXPECT_EQ(m.request_id(), "rid");
        EXPECT_EQ(m.access_text(), "acc");
        EXPECT_EQ(m.service_name(), "svc");
        EXPECT_EQ(m.target_address(), "127.0.0.1:80");
        EXPECT_EQ(m.SerializeAsString(), wire);
    }
    {
        const std::string wire = Key(1, 0) + Varint(12) + Key(2, 0) + Varint(2);
        proto::ProxyConnected m;
        ASSERT_TRUE(m.ParseFromString(wire));
        EXPECT_EQ(m.elapse_ms(), 12u);
        EXPECT_EQ(m.source(), 2u);
        EXPECT_EQ(m.SerializeAsString(), wire);
    }
    {
        const std::string wire = Key(1, 0) + Varint(20007) + Text(2, "m") + Key(3, 0) + Varint(4);
        proto::ProxyConnectionClosed m;
        ASSERT_TRUE(m.ParseFromString(wire));
        EXPECT_EQ(m.code(), 20007);
        EXPECT_EQ(m.action(), 4);
        EXPECT_EQ(m.SerializeAsString(), wire);
        proto::ConnectionClosed closed;
        ASSERT_TRUE(closed.ParseFromString(Key(1, 0) + Varint(1) + Text(2, "m")));
        EXPECT_EQ(closed.message(), "m");
    }
    {
        proto::ProxySendData send;
        proto::ProxyRecvData recv;
        ASSERT_TRUE(send.ParseFromString(Text(1, "up")));
        ASSERT_TRUE(recv.ParseFromString(Text(1, "down")));
        EXPECT_EQ(send.data(), "up");
        EXPECT_EQ(recv.data(), "down");
        proto::HTTPRequestAck ack;
        ASSERT_TRUE(ack.ParseFromString(Key(1, 0) + Varint(5)));
        EXPECT_EQ(ack.tx_id(), 5u);
        proto::HBResponse hb;
        ASSERT_TRUE(hb.ParseFromString(Key(1, 0) + Varint(6) + Key(2, 0) + Varint(7)));
        EXPECT_EQ(hb.timestamp_ms(), 7u);
    }
    {
        std::string wire = Key(1, 0) + Varint(1) + Key(2, 0) + Varint(2) + Key(3, 0) + Varint(3);
        for (int field = 4; field <= 8; ++field)
            wire += Text(field, "s" + std::to_string(field));
        proto::UADispatchRequest m;
        ASSERT_TRUE(m.ParseFromString(wire));
        EXPECT_EQ(m.uint64_1(), 1u);
        EXPECT_EQ(m.uint32_3(), 3u);
        EXPECT_EQ(m.string_4(), "s4");
        EXPECT_EQ(m.string_8(), "s8");
        EXPECT_EQ(m.SerializeAsString(), wire);
    }
    {
        const std::string group = Text(1, "g") + Text(2, "a") + Text(3, "b") + Text(4, "c");
        std::string data = Key(1, 0) + Varint(9);
        for (int field = 2; field <= 6; ++field)
            data += Text(field, "t" + std::to_string(field));
        data += Text(7, group) + Text(8, "l") + Key(9, 0) + Varint(443);
        const std::string wire = Key(1, 0) + Varint(0) + Text(2, "") + Text(3, data);
        proto::UADispatchResponse m;
        ASSERT_TRUE(m.ParseFromString(wire));
        EXPECT_EQ(m.data().string_6(), "t6");
        ASSERT_EQ(m.data().group_list_7_size(), 1);
        EXPECT_EQ(m.data().group_list_7(0).string_list_4(0), "c");
        EXPECT_EQ(m.data().string_list_8(0), "l");
        EXPECT_EQ(m.data().uint32_list_9(0), 443u);
        EXPECT_EQ(m.SerializeAsString(), wire);
    }
    {
        const std::string echo = Key(1, 0) + Varint(8) + Text(2, "e");
        proto::UADispatchEchoRequest request;
        ASSERT_TRUE(request.ParseFromString(echo));
        EXPECT_EQ(request.string_2(), "e");
        const std::string wire = Key(1, 0) + Varint(2) + Text(2, "m") + Text(3, echo);
        proto::UADispatchEchoResponse m;
        ASSERT_TRUE(m.ParseFromString(wire));
        EXPECT_EQ(m.data().uint64_1(), 8u);
        EXPECT_EQ(m.SerializeAsString(), wire);
    }
}

TEST(AccessHubTypesTest, CopyMergeSwapAndClear) {
    proto::HTTPResponse a;
    a.set_status_code(200);
    a.add_headers()->set_name("x");
    proto::HTTPResponse b;
    b.set_body("b");
    b.add_headers()->set_name("y");
    proto::HTTPResponse merged(a);
    merged.MergeFrom(b);
    EXPECT_EQ(merged.status_code(), 200);
    EXPECT_EQ(merged.body(), "b");
    EXPECT_EQ(merged.headers_size(), 2);
    EXPECT_EQ(merged.ByteSizeLong(), merged.SerializeAsString().size());
    merged.Swap(&a);
    EXPECT_EQ(a.headers_size(), 2);
    EXPECT_EQ(merged.headers_size(), 1);
    a.Clear();
    EXPECT_FALSE(a.has_status_code() || a.has_body());
    EXPECT_EQ(a.headers_size(), 0);
}

TEST(AccessHubTypesTest, EnvironmentModeMappings) {
    struct Case {
        int32_t env_mode;
        proto::Mode mode;
        const char* name;
    };
    const Case cases[] = {{0, proto::MODE_TEST, "test"},
                          {1, proto::MODE_ONLINE, "online"},
                          {2, proto::Mode_UNSET, "alpha"},
                          {3, proto::Mode_UNSET, ""},
                          {-1, proto::Mode_UNSET, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(KIVO::CONNECTION::AccessHubModeFromEnvMode(c.env_mode), c.mode) << c.env_mode;
        EXPECT_EQ(KIVO::CONNECTION::AccessHubModeName(c.env_mode), c.name) << c.env_mode;
    }
}

TEST(AccessHubTypesTest, ServiceAndMethodMappings) {
    using KIVO::CONNECTION::AccessHubServiceFromName;
    const std::string push = KIVO::CONNECTION::kAccessHubDefaultPushServiceName;
    EXPECT_EQ(push.size(), 5u);
    EXPECT_EQ(AccessHubServiceFromName(push), proto::SERVICE_PUSH);
    std::string upper = push;
    for (auto& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(AccessHubServiceFromName(upper), proto::SERVICE_UNSET);
    EXPECT_EQ(AccessHubServiceFromName(push + " "), proto::SERVICE_UNSET);
    EXPECT_EQ(AccessHubServiceFromName(""), proto::SERVICE_UNSET);
    EXPECT_EQ(AccessHubServiceFromName("", ""), proto::SERVICE_UNSET);
    EXPECT_EQ(AccessHubServiceFromName("other", "other"), proto::SERVICE_PUSH);

    EXPECT_EQ(KIVO::CONNECTION::AccessHubMethodName(0), "post");
    EXPECT_EQ(KIVO::CONNECTION::AccessHubMethodName(1), "get");
    EXPECT_EQ(KIVO::CONNECTION::AccessHubMethodName(2), "");
}

TEST(AccessHubTypesTest, ErrorCodesFromHubCodes) {
    using KIVO::CONNECTION::AccessHubAppConfigError;
    using KIVO::CONNECTION::AccessHubDroppedRequestError;
    EXPECT_EQ(AccessHubAppConfigError(0), 0u);
    EXPECT_EQ(AccessHubAppConfigError(7), 5700007u);
    EXPECT_EQ(AccessHubDroppedRequestError(20005), 5220005u);
    EXPECT_EQ(AccessHubDroppedRequestError(0), 5200000u);
    // Hostile codes wrap instead of overflowing.
    EXPECT_EQ(AccessHubAppConfigError(INT32_MAX), 5700000u + 2147483647u);
    EXPECT_EQ(AccessHubDroppedRequestError(-1), 5199999u);
}

}  // namespace
