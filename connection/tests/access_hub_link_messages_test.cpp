// Bodies the links and the HTTP request manager send and read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_http_messages.h"
#include "connection/accesshub/access_hub_link_messages.h"

namespace {

using namespace KIVO::CONNECTION;

// The key of every top-level field in wire order (all numbers here are below
// 16, so each key is one byte).
std::vector<int> Keys(const std::string& body) {
    std::vector<int> keys;
    size_t at = 0;
    auto varint = [&]() {
        uint64_t value = 0;
        for (int shift = 0; at < body.size(); shift += 7) {
            const auto byte = static_cast<uint8_t>(body[at++]);
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        return value;
    };
    while (at < body.size()) {
        const uint64_t key = varint();
        keys.push_back(static_cast<int>(key));
        if ((key & 7) == 0)
            varint();
        else if ((key & 7) == 2)
            at += varint();
        else
            ADD_FAILURE() << "unexpected wire type";
    }
    return keys;
}

KivoAppInfo App(int32_t mode, const std::string& user_id) {
    KivoAppInfo app;
    app.app_id = 3001;
    app.biz_type = 7;
    app.mode = mode;
    app.user_id = user_id;
    return app;
}

TEST(AccessHubLinkMessagesTest, StreamClosedBodyIsFixed) {
    std::string body;
    ASSERT_TRUE(BuildStreamClosedBody(&body));
    EXPECT_EQ(body, std::string("\x08\x00\x12\x00", 4));
}

TEST(AccessHubLinkMessagesTest, HeartBeatCarriesSeqAndTime) {
    std::string body;
    ASSERT_TRUE(BuildHeartBeatBody(5, 1700000000123ull, &body));
    proto::HBRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_EQ(parsed.seq(), 5u);
    EXPECT_EQ(parsed.timestamp_ms(), 1700000000123ull);
    EXPECT_EQ(Keys(body), (std::vector<int>{0x08, 0x10}));
}

TEST(AccessHubLinkMessagesTest, CloseActionTable) {
    struct Case {
        int32_t action;
        int32_t link_action;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 5}, {5, 4}, {6, 0}, {-1, 0}};
    auto read = [](const std::string& body) {
        return static_cast<int32_t>(ReadLinkCloseAction(body));
    };
    for (const auto& c : cases) {
        proto::CloseConnection message;
        message.set_code(20013);
        message.set_message("bye");
        message.set_action(c.action);
        EXPECT_EQ(read(message.SerializeAsString()), c.link_action) << c.action;
    }
    EXPECT_EQ(read(""), 0);
    EXPECT_EQ(read(std::string("\x18", 1)), 0);
    // A later duplicate of the field wins, as the wire format says.
    EXPECT_EQ(read(std::string("\x18\x04\x18\x02", 4)), 2);
}

TEST(AccessHubLinkMessagesTest, GetConfigRequestFields) {
    std::string body;
    ASSERT_TRUE(BuildGetConfigRequestBody(App(2, ""), "123-9", &body));
    EXPECT_EQ(Keys(body), (std::vector<int>{0x10, 0x18, 0x22, 0x2A, 0x32, 0x38}));
    proto::GetConfigRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_FALSE(parsed.has_tx_id());
    EXPECT_EQ(parsed.app_id(), 3001u);
    EXPECT_EQ(parsed.biz_type(), 7u);
    EXPECT_EQ(parsed.mode_name(), "alpha");
    EXPECT_TRUE(parsed.has_user_id());
    EXPECT_EQ(parsed.request_id(), "123-9");
    EXPECT_EQ(parsed.uint32_7(), 15u);
    // Ends with field 7 holding 15.
    EXPECT_EQ(body.substr(body.size() - 2), std::string("\x38\x0F", 2));
}

TEST(AccessHubLinkMessagesTest, GetConfigResponseReading) {
    proto::GetConfigResponse message;
    message.set_code(0);
    auto* data = message.mutable_data();
    data->set_quic_hb_interval(4);
    data->set_quic_hb_timeout(12);
    data->set_hb_interval(11);
    data->set_hb_timeout(2);
    data->set_stream_reuse_timeout(60);
    AccessHubLinkConfig config;
    ASSERT_TRUE(ReadGetConfigResponse(message.SerializeAsString(), &config));
    EXPECT_EQ(config.quic_hb_interval, 4u);
    EXPECT_EQ(config.quic_hb_timeout, 12u);
    EXPECT_EQ(config.stream_reuse_timeout, 60u);
    EXPECT_FALSE(IsAcceptedHeartBeatInterval(config.hb_interval));
    EXPECT_FALSE(IsAcceptedHeartBeatTimeout(config.hb_timeout));

    // No data: all zeros.
    message.clear_data();
    config.stream_reuse_timeout = 99;
    ASSERT_TRUE(ReadGetConfigResponse(message.SerializeAsString(), &config));
    EXPECT_EQ(config.stream_reuse_timeout, 0u);
    EXPECT_EQ(config.hb_interval, 0u);

    // Empty or malformed bodies are ignored and leave the record alone.
    config.hb_interval = 5;
    EXPECT_FALSE(ReadGetConfigResponse("", &config));
    EXPECT_FALSE(ReadGetConfigResponse(std::string("\x1A\x09", 2), &config));
    EXPECT_EQ(config.hb_interval, 5u);
}

TEST(AccessHubLinkMessagesTest, HeartBeatBounds) {
    for (uint32_t s : {1u, 10u})
        EXPECT_TRUE(IsAcceptedHeartBeatInterval(s));
    for (uint32_t s : {0u, 11u})
        EXPECT_FALSE(IsAcceptedHeartBeatInterval(s));
    for (uint32_t s : {3u, 30u})
        EXPECT_TRUE(IsAcceptedHeartBeatTimeout(s));
    for (uint32_t s : {2u, 31u})
        EXPECT_FALSE(IsAcceptedHeartBeatTimeout(s));
}

AccessHubHttpRequestInput HttpInput() {
    AccessHubHttpRequestInput input;
    input.request.service = "room";
    input.request.path = "/v1/join";
    input.request_id = "1700000000000000-42";
    input.access_text = "access";
    return input;
}

TEST(AccessHubLinkMessagesTest, HttpRequestFieldsAndOrder) {
    AccessHubHttpRequestInput input = HttpInput();
    input.request.user_id = "u1";
    input.request.headers = {{"b", "2"}, {"B", "1"}, {"a", "3"}};
    input.request.body = std::string("\x00\x01", 2);
    input.method = 1;
    std::string body;
    ASSERT_TRUE(BuildHttpRequestBody(App(1, "app-user"), input, &body));
    EXPECT_EQ(Keys(body), (std::vector<int>{0x10, 0x18, 0x22, 0x2A, 0x32, 0x3A, 0x42, 0x4A, 0x52,
                                            0x5A, 0x5A, 0x5A, 0x62}));
    proto::HTTPRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_EQ(parsed.mode_name(), "online");
    // The request's own user id, not the application's.
    EXPECT_EQ(parsed.user_id(), "u1");
    EXPECT_EQ(parsed.request_id(), "1700000000000000-42");
    EXPECT_EQ(parsed.access_text(), "access");
    EXPECT_EQ(parsed.service_name(), "room");
    EXPECT_EQ(parsed.path(), "/v1/join");
    EXPECT_EQ(parsed.method_name(), "get");
    ASSERT_EQ(parsed.headers_size(), 3);
    EXPECT_EQ(parsed.headers(0).name(), "B");
    EXPECT_EQ(parsed.headers(1).name(), "a");
    EXPECT_EQ(parsed.headers(2).name(), "b");
    EXPECT_EQ(parsed.body(), std::string("\x00\x01", 2));
    EXPECT_FALSE(parsed.has_need_ack() || parsed.has_mode() || parsed.has_service() ||
                 parsed.has_method() || parsed.has_tx_id());
}

TEST(AccessHubLinkMessagesTest, HttpRequestEmptyPartsStillPresent) {
    AccessHubHttpRequestInput input = HttpInput();
    input.access_text.clear();
    input.method = 2;
    std::string body;
    ASSERT_TRUE(BuildHttpRequestBody(App(0, ""), input, &body));
    EXPECT_EQ(Keys(body),
              (std::vector<int>{0x10, 0x18, 0x22, 0x2A, 0x32, 0x3A, 0x42, 0x4A, 0x52, 0x62}));
    proto::HTTPRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(body));
    EXPECT_TRUE(parsed.has_user_id() && parsed.user_id().empty());
    EXPECT_TRUE(parsed.has_body() && parsed.body().empty());
    EXPECT_TRUE(parsed.has_method_name() && parsed.method_name().empty());
    EXPECT_EQ(parsed.mode_name(), "test");

    std::string untouched = "keep";
    input.request_id.clear();
    EXPECT_FALSE(BuildHttpRequestBody(App(0, ""), input, &untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST(AccessHubLinkMessagesTest, HttpResponseReading) {
    proto::HTTPResponse message;
    message.set_tx_id(9);
    auto* header = message.add_headers();
    header->set_name("Set-Cookie");
    header->set_value("a");
    header = message.add_headers();
    header->set_name("Set-Cookie");
    header->set_value("b");
    message.set_status_code(200);
    message.set_body("{}");
    AccessHubHttpResponse response;
    ASSERT_TRUE(ReadHttpResponse(message.SerializeAsString(), &response));
    EXPECT_EQ(response.status_code, 200);
    ASSERT_EQ(response.headers.size(), 2u);
    EXPECT_EQ(response.headers[1].second, "b");
    EXPECT_EQ(response.body, "{}");

    message.clear_status_code();
    ASSERT_TRUE(ReadHttpResponse(message.SerializeAsString(), &response));
    EXPECT_EQ(response.status_code, 0);
    EXPECT_FALSE(ReadHttpResponse(std::string("\x22\x05{", 3), &response));
}

TEST(AccessHubLinkMessagesTest, DroppedRequestError) {
    proto::HTTPRequestDroped message;
    message.set_reason(20005);
    message.set_message("timeout");
    uint32_t error = 0;
    ASSERT_TRUE(ReadHttpRequestDropped(message.SerializeAsString(), &error));
    EXPECT_EQ(error, 5220005u);
    ASSERT_TRUE(ReadHttpRequestDropped("", &error));
    EXPECT_EQ(error, 5200000u);
    EXPECT_FALSE(ReadHttpRequestDropped(std::string("\x10", 1), &error));
}

}  // namespace
