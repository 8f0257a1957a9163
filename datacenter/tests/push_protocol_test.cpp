// Wire form of the push channel's messages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service.access.general.pb.h"
#include "service.access.message.pb.h"
#include "service.access.status.pb.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::string Serialized(const google::protobuf::MessageLite& message) {
    std::string out;
    EXPECT_TRUE(message.SerializeToString(&out));
    return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(PushProtocol, SerialisedForms) {
    protocol::LogoutReq logout;
    protocol::HeartBeatReq heartbeat;
    protocol::LoginReq login_empty_common;
    login_empty_common.set_productid(2);
    login_empty_common.mutable_common();
    protocol::LoginReq big_product;
    big_product.set_productid(2147483648u);
    protocol::CommonRequest tail_fields;
    tail_fields.set_mac("a");
    tail_fields.set_ip("b");
    tail_fields.set_ua("c");
    protocol::PushMessage flagged;
    flagged.set_value7(true);
    protocol::LoginReq empty_token;
    empty_token.set_token("");
    empty_token.set_pushtoken("roeqxso_ugtfg");

    struct Case {
        const char* name;
        const google::protobuf::MessageLite* message;
        std::string expected;
    } cases[] = {
        {"logout is empty", &logout, ""},
        {"zero heartbeat is empty", &heartbeat, ""},
        {"empty common ends 32 00", &login_empty_common, Bytes({0x08, 0x02, 0x32, 0x00})},
        {"2^31 is a five-byte varint", &big_product, Bytes({0x08, 0x80, 0x80, 0x80, 0x80, 0x08})},
        {"fields 16..18 have two-byte tags", &tail_fields,
         Bytes({0x82, 0x01, 0x01, 'a', 0x8A, 0x01, 0x01, 'b', 0x92, 0x01, 0x01, 'c'})},
        {"bool true", &flagged, Bytes({0x38, 0x01})},
        {"empty token is absent", &empty_token, Bytes({0x2A, 0x0D}) + "roeqxso_ugtfg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Serialized(*c.message)) << c.name;
    }
    EXPECT_TRUE(EndsWith(Serialized(login_empty_common), Bytes({0x32, 0x00})));
}

TEST(PushProtocol, ParseOutcomes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool parses;
    } cases[] = {
        {"empty", "", true},
        {"title valid utf-8", Bytes({0x1A, 0x02, 0xC3, 0xA9}), true},
        {"title invalid utf-8", Bytes({0x1A, 0x02, 0xC3, 0x28}), false},
        {"content invalid utf-8", Bytes({0x2A, 0x01, 0xFF}), false},
        {"length past end", Bytes({0x1A, 0x05, 'a'}), false},
        {"truncated varint", Bytes({0x30, 0x80}), false},
        {"eleven-byte varint",
         Bytes({0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), false},
        {"bad wire type", Bytes({0x0F}), false},
    };
    for (const Case& c : cases) {
        protocol::PushMessage message;
        EXPECT_EQ(c.parses,
                  message.ParseFromArray(c.bytes.data(), static_cast<int>(c.bytes.size())))
            << c.name;
    }
}

TEST(PushProtocol, UnknownFieldsSurviveAfterDefinedOnes) {
    // field 99 (varint 7) before field 1 "id"
    const std::string wire = Bytes({0x98, 0x06, 0x07, 0x0A, 0x02, 'i', 'd'});
    protocol::PushMessage message;
    ASSERT_TRUE(message.ParseFromString(wire));
    EXPECT_EQ("id", message.messageid());
    EXPECT_EQ(Bytes({0x0A, 0x02, 'i', 'd', 0x98, 0x06, 0x07}), Serialized(message));

    // field 7 with another wire type is kept raw as well
    protocol::PushMessage odd;
    ASSERT_TRUE(odd.ParseFromString(Bytes({0x3A, 0x01, 'x'})));
    EXPECT_FALSE(odd.value7());
    EXPECT_EQ(Bytes({0x3A, 0x01, 'x'}), Serialized(odd));

    protocol::PushMessage truthy;
    ASSERT_TRUE(truthy.ParseFromString(Bytes({0x38, 0x05})));
    EXPECT_TRUE(truthy.value7());
}

TEST(PushProtocol, RepliesAndDefaults) {
    protocol::GetMessageResp sent;
    sent.mutable_ret()->set_code(0);
    for (const char* id : {"a", "b", "c"}) {
        sent.add_msgs()->set_messageid(id);
    }
    protocol::GetMessageResp got;
    ASSERT_TRUE(got.ParseFromString(Serialized(sent)));
    ASSERT_EQ(3, got.msgs_size());
    EXPECT_EQ("a", got.msgs(0).messageid());
    EXPECT_EQ("c", got.msgs(2).messageid());

    protocol::GetMessageResp none;
    ASSERT_TRUE(none.ParseFromString(Bytes({0x0A, 0x00})));
    EXPECT_EQ(0, none.msgs_size());

    protocol::LoginResp empty;
    ASSERT_TRUE(empty.ParseFromString(""));
    EXPECT_FALSE(empty.has_ret());
    EXPECT_EQ(0u, empty.ret().code());
    EXPECT_EQ("", empty.ret().message());

    EXPECT_EQ("protocol.LoginReq", protocol::LoginReq().GetTypeName());
    EXPECT_EQ("protocol.PushMessage", protocol::PushMessage().GetTypeName());
}

TEST(PushProtocol, EnumVocabularies) {
    EXPECT_EQ("", protocol::CMD_Name(static_cast<protocol::CMD>(5)));
    EXPECT_EQ("ACCESS_GET_MESSAGE", protocol::CMD_Name(protocol::ACCESS_GET_MESSAGE));
    EXPECT_FALSE(protocol::Platform_IsValid(3));
    EXPECT_TRUE(protocol::Platform_IsValid(8));
    EXPECT_EQ("default", protocol::Platform_Name(static_cast<protocol::Platform>(0)));
    EXPECT_FALSE(protocol::StatusCode_IsValid(10001));
    EXPECT_TRUE(protocol::StatusCode_IsValid(100003));
    EXPECT_EQ("ERROR_MESSAGE_HAS_KICKED",
              protocol::StatusCode_Name(static_cast<protocol::StatusCode>(21)));
    EXPECT_EQ("Json", protocol::ContentType_Name(protocol::Json));
    protocol::CMD cmd;
    EXPECT_TRUE(protocol::CMD_Parse("HEART_BEAT", &cmd));
    EXPECT_EQ(protocol::HEART_BEAT, cmd);
    EXPECT_FALSE(protocol::CMD_Parse("heart_beat", &cmd));
    protocol::StatusCode code;
    EXPECT_TRUE(protocol::StatusCode_Parse("ConstConferenceHavedPeopleIn", &code));
    EXPECT_EQ(20024, code);
}

}  // namespace
