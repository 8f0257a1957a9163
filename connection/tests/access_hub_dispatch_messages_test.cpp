// Address refresh and redirect bodies, and the "opt_ports" group their extra
// ports produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_dispatch_messages.h"
#include "connection/accesshub/access_hub_proxy_messages.h"

namespace {

using namespace KIVO::CONNECTION;
using Texts = std::vector<std::string>;

KivoAppInfo App(int32_t mode, const std::string& user_id) {
    KivoAppInfo app;
    app.app_id = 1;
    app.biz_type = 2;
    app.mode = mode;
    app.user_id = user_id;
    return app;
}

proto::AccesshubDispatchResponse ReplyWithOneGroup() {
    proto::AccesshubDispatchResponse reply;
    reply.set_code(0);
    reply.set_message("ok");
    auto* data = reply.mutable_data();
    data->set_tx_id(77);
    data->set_rand("r-text");
    data->set_secret("s-text");
    auto* group = data->add_groups();
    group->set_name("edge");
    group->add_quic_addresses("a:8000");
    group->add_quic_addresses("b:8000");
    group->add_tcp_addresses("c:8080");
    return reply;
}

TEST(AccessHubDispatchMessagesTest, RequestFieldsAndModes) {
    struct Case {
        int32_t env_mode;
        uint8_t mode_on_wire;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 2}, Case{2, 0}}) {
        std::string body;
        ASSERT_TRUE(BuildAccesshubDispatchRequestBody(5, App(c.env_mode, ""), &body));
        EXPECT_EQ(body, std::string("\x08\x05\x10\x01\x18\x02\x20", 7) +
                            static_cast<char>(c.mode_on_wire) + std::string("\x2A\x00", 2))
            << c.env_mode;
    }
}

TEST(AccessHubDispatchMessagesTest, RequestRefusesTransactionZero) {
    std::string body = "keep";
    EXPECT_FALSE(BuildAccesshubDispatchRequestBody(0, App(1, "u"), &body));
    EXPECT_EQ(body, "keep");
}

TEST(AccessHubDispatchMessagesTest, ReplyWithoutPortsKeepsGroupsOnly) {
    AccessHubDispatchReply reply;
    ASSERT_TRUE(ReadAccesshubDispatchResponse(ReplyWithOneGroup().SerializeAsString(), &reply));
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.message, "ok");
    EXPECT_EQ(reply.tx_id, 77u);
    EXPECT_EQ(reply.update.random_text, "r-text");
    EXPECT_EQ(reply.update.secret_text, "s-text");
    ASSERT_EQ(reply.update.groups.size(), 1u);
    EXPECT_EQ(reply.update.groups[0].name, "edge");
    EXPECT_EQ(reply.update.groups[0].quic_addresses, (Texts{"a:8000", "b:8000"}));
    EXPECT_EQ(reply.update.groups[0].tcp_addresses, (Texts{"c:8080"}));
}

TEST(AccessHubDispatchMessagesTest, ExtraPortsAddOptPortsGroupPackedOrNot) {
    proto::AccesshubDispatchResponse message = ReplyWithOneGroup();
    for (uint32_t port : {80u, 443u, 8080u})
        message.mutable_data()->add_ports(port);
    const std::string unpacked = message.SerializeAsString();
    // Same message with field 5 as one packed run.
    message.mutable_data()->clear_ports();
    std::string data_body =
        message.data().SerializeAsString() + std::string("\x2A\x05\x50\xBB\x03\x90\x3F", 7);
    message.clear_data();
    std::string packed =
        message.SerializeAsString() + '\x1A' + static_cast<char>(data_body.size()) + data_body;

    for (const std::string& body : {unpacked, packed}) {
        AccessHubDispatchReply reply;
        ASSERT_TRUE(ReadAccesshubDispatchResponse(body, &reply));
        ASSERT_EQ(reply.update.groups.size(), 2u);
        const NetAgentAddressGroup& extra = reply.update.groups[1];
        EXPECT_EQ(extra.name, "opt_ports");
        EXPECT_EQ(extra.quic_addresses, (Texts{"a:80", "b:443", "a:8080"}));
        EXPECT_EQ(extra.tcp_addresses, (Texts{"c:80", "c:443", "c:8080"}));
    }
}

TEST(AccessHubDispatchMessagesTest, ReplyWithoutDataMatchesNoRefresh) {
    proto::AccesshubDispatchResponse message;
    message.set_code(10006);
    AccessHubDispatchReply reply;
    ASSERT_TRUE(ReadAccesshubDispatchResponse(message.SerializeAsString(), &reply));
    EXPECT_EQ(reply.code, 10006);
    EXPECT_EQ(reply.tx_id, 0u);
    EXPECT_TRUE(reply.update.groups.empty());
    EXPECT_TRUE(reply.update.secret_text.empty());
    EXPECT_FALSE(ReadAccesshubDispatchResponse(std::string("\x1A\x03\x22\x05", 4), &reply));
}

TEST(AccessHubDispatchMessagesTest, RedirectTakesTheSameRule) {
    proto::Redirect message;
    message.set_rand("r");
    message.set_secret("s");
    *message.add_groups() = ReplyWithOneGroup().data().groups(0);
    KivoNetAgentAddressInfo update;
    ASSERT_TRUE(ReadRedirect(message.SerializeAsString(), &update));
    EXPECT_EQ(update.random_text, "r");
    EXPECT_EQ(update.secret_text, "s");
    ASSERT_EQ(update.groups.size(), 1u);

    message.add_ports(443);
    ASSERT_TRUE(ReadRedirect(message.SerializeAsString(), &update));
    ASSERT_EQ(update.groups.size(), 2u);
    EXPECT_EQ(update.groups[1].quic_addresses, (Texts{"a:443", "b:443"}));
    EXPECT_EQ(update.groups[1].tcp_addresses, (Texts{"c:443"}));

    update.random_text = "old";
    EXPECT_FALSE(ReadRedirect(std::string("\x0A\x09", 2), &update));
    EXPECT_EQ(update.random_text, "old");
}

TEST(AccessHubDispatchMessagesTest, OptPortsSkipsAddressesThatDoNotSplit) {
    std::vector<NetAgentAddressGroup> groups(2);
    groups[0].quic_addresses = {"a:1", "nocolon", " b :2", ":3", "c:0", "d:"};
    groups[1].quic_addresses = {"a:9", "[::1]:5"};
    AppendOptPortsGroup({80}, &groups);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2].quic_addresses, (Texts{"a:80", "b:80", "a:80", "[::1]:80"}));
    // No multi-TCP host: the list stays empty.
    EXPECT_TRUE(groups[2].tcp_addresses.empty());

    AppendOptPortsGroup({}, &groups);
    EXPECT_EQ(groups.size(), 3u);
}

TEST(AccessHubDispatchMessagesTest, SplitAddressCases) {
    struct Case {
        const char* node;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"h:80", true, "h", 80},  {" h : 80", true, "h", 80}, {"[::1]:443", true, "[::1]", 443},
        {"h:80x", true, "h", 80}, {"h:", false, "", 0},       {"h:0", false, "", 0},
        {"h", false, "", 0},      {"", false, "", 0},         {"h:99999999999", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host = "prev";
        int32_t port = -1;
        EXPECT_EQ(GetAddressFromNode(c.node, &host, &port), c.ok) << c.node;
        EXPECT_EQ(host, c.ok ? c.host : "prev") << c.node;
        EXPECT_EQ(port, c.ok ? c.port : -1) << c.node;
    }
}

TEST(AccessHubDispatchMessagesTest, BuildAddressNodesCycles) {
    auto build = [](const Texts& hosts, const std::vector<uint32_t>& ports) {
        Texts out{"kept"};
        BuildAddressNodes(hosts, ports, &out);
        return out;
    };
    EXPECT_EQ(build({"h"}, {1, 2, 3}), (Texts{"kept", "h:1", "h:2", "h:3"}));
    EXPECT_EQ(build({"x", "y", "z"}, {7}), (Texts{"kept", "x:7", "y:7", "z:7"}));
    EXPECT_EQ(build({"a", "b"}, {1, 2, 3}), (Texts{"kept", "a:1", "b:2", "a:3"}));
    EXPECT_EQ(build({}, {1}), Texts{"kept"});
    EXPECT_EQ(build({"h"}, {}), Texts{"kept"});
}

}  // namespace
