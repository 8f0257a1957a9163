// The name-service packet codec against the protocol's own message classes.
#include <gtest/gtest.h>

#include "connection/nameservice/ns_codec.h"
#include "kivons.pb.h"

namespace KIVO {
namespace CONNECTION {
namespace {

std::string Packet(uint16_t type, const google::protobuf::MessageLite& message) {
    std::string body = message.SerializeAsString();
    std::string packet = {static_cast<char>(0xAF),
                          0,
                          static_cast<char>(type >> 8),
                          static_cast<char>(type & 0xFF),
                          static_cast<char>(body.size() >> 8),
                          static_cast<char>(body.size() & 0xFF)};
    return packet + body;
}

template <class Message>
Message Body(const std::string& packet) {
    Message message;
    EXPECT_TRUE(message.ParseFromString(packet.substr(kNSHeaderSize)));
    return message;
}

TEST(NameServiceCodec, ResolveRequestCarriesEveryHeadFieldEvenWhenEmpty) {
    KivoAppInfo app;
    app.app_id = 5;
    const std::string packet = EncodeResolveDomainRequest("1-1", "a.example", app);
    ASSERT_GT(packet.size(), kNSHeaderSize);
    EXPECT_EQ(std::string("\xAF\x00\x00\x06", 4), packet.substr(0, 4));
    EXPECT_EQ(packet.size() - kNSHeaderSize, NSBodyLength(packet));
    auto request = Body<proto_kivons::ResolveDomainRequest>(packet);
    EXPECT_EQ("1-1", request.request_id());
    EXPECT_EQ(5u, request.app_id());
    EXPECT_TRUE(request.has_biz_type());
    EXPECT_EQ("online", request.mode());
    EXPECT_EQ("a.example", request.domain());
    EXPECT_TRUE(request.has_user_id());
    EXPECT_TRUE(request.has_device_id());
    EXPECT_FALSE(request.has_extra_text());
}

TEST(NameServiceCodec, EntrancesFlagsAndUnknownModes) {
    struct Case {
        uint8_t quelto, dravik;
        uint32_t flags;
    } cases[] = {{1, 0, 1}, {1, 1, 3}, {1, 5, 3}, {0, 1, 2}, {0, 0, 0}};
    KivoAppInfo app;
    app.mode = 3;
    for (const Case& c : cases) {
        auto request = Body<proto_kivons::GetEntrancesRequest>(
            EncodeGetEntrancesRequest("id", c.quelto, c.dravik, app));
        EXPECT_EQ(c.flags, request.service_flags()) << int(c.quelto) << "," << int(c.dravik);
        EXPECT_TRUE(request.has_mode());
        EXPECT_EQ("", request.mode());
    }
}

// The access-hub dispatch and the address-list requests carry the short
// head: request ID, application, business type and user, nothing more.
template <class Request>
void ExpectShortHead(const std::string& packet, uint16_t type) {
    EXPECT_EQ(type, NSPacketType(packet));
    auto request = Body<Request>(packet);
    EXPECT_EQ("id", request.request_id());
    EXPECT_EQ(7u, request.app_id());
    EXPECT_EQ(3u, request.biz_type());
    EXPECT_EQ("u", request.user_id());
    EXPECT_FALSE(request.has_mode());
    EXPECT_FALSE(request.has_device_id());
}

TEST(NameServiceCodec, ShortHeadRequestsSetOnlyTheirFields) {
    KivoAppInfo app;
    app.app_id = 7;
    app.biz_type = 3;
    app.user_id = "u";
    app.device_id = "d";
    ExpectShortHead<proto_kivons::AccesshubDispatchRequest>(
        EncodeAccesshubDispatchRequest("id", app), kNSAccesshubRequest);
    ExpectShortHead<proto_kivons::GetKivoNSAddrsRequest>(EncodeGetKivoNSAddrsRequest("id", app),
                                                         kNSKivoNSAddrsRequest);
}

TEST(NameServiceCodec, OversizedBodyGivesNoPacket) {
    KivoAppInfo app;
    EXPECT_TRUE(EncodeResolveDomainRequest("id", std::string(3000, 'a'), app).empty());
}

TEST(NameServiceCodec, MalformedRepliesAreDecodeErrors) {
    proto_kivons::ResolveDomainResponse reply;
    reply.set_code(0);
    const std::string good = Packet(kNSResolveDomainResponse, reply);
    proto_kivons::ResolveDomainResponse wrapping;
    wrapping.set_code(-static_cast<int32_t>(kKivoNSErrorServiceBase));
    wrapping.mutable_data()->set_request_id("id");
    const std::string bad_cases[] = {
        std::string("\xAF\x00\x00\x07\x00\x00", 6),  // nothing behind the header
        // An empty body with a datagram's further bytes behind it.
        std::string("\xAF\x00\x00\x07\x00\x00\x08\x00", 8),
        // 6200000 + this code would read as success.
        Packet(kNSResolveDomainResponse, wrapping),
        good.substr(0, good.size() - 1) + std::string("\x00", 0),
        std::string("\xAF\x00\x00\x07\x00\x02\x08", 7),      // length past the bytes
        std::string("\xAF\x00\x00\x07\x00\x02\x00\x00", 8),  // field number 0
    };
    for (const std::string& packet : bad_cases) {
        KivoNSDomainResolveResult result;
        std::string id;
        DecodeResolveDomainResponse(packet, &id, &result);
        EXPECT_EQ(kKivoNSErrorDecode, result.error);
        EXPECT_EQ("Decode Error", result.message);
        EXPECT_TRUE(id.empty());
    }
}

TEST(NameServiceCodec, ServiceErrorsKeepDataOnlyWhereTheReplyIsReadAlways) {
    proto_kivons::GetEntrancesResponse entrances;
    entrances.set_code(3);
    entrances.set_message("resolve failed");
    entrances.mutable_data()->set_request_id("id");
    entrances.mutable_data()->add_ns_addrs()->mutable_tcp()->add_ipv4_addrs("127.0.0.1");
    KivoNSInitResult init;
    std::string id;
    DecodeGetEntrancesResponse(Packet(kNSGetEntrancesResponse, entrances), &id, &init);
    EXPECT_EQ(6200003u, init.error);
    EXPECT_EQ("resolve failed", init.message);
    EXPECT_TRUE(id.empty());
    EXPECT_TRUE(init.ns_addresses.empty());

    proto_kivons::GetNtpAddrsResponse ntp;
    ntp.set_code(-1);
    ntp.mutable_data()->set_request_id("id");
    ntp.mutable_data()->add_ntp_addrs("");
    KivoNSNtpServerConfigResult servers;
    DecodeGetNtpAddrsResponse(Packet(kNSNtpAddrsResponse, ntp), &id, &servers);
    EXPECT_EQ(6199999u, servers.error);
    EXPECT_EQ("id", id);
    EXPECT_EQ(std::vector<std::string>{""}, servers.servers);
}

TEST(NameServiceCodec, EntrancesReplyFillsAddressesEntrancesAndTtl) {
    proto_kivons::GetEntrancesResponse reply;
    reply.set_code(0);
    auto* data = reply.mutable_data();
    data->set_request_id("id");
    data->set_strategy(1);
    data->set_ttl(30);
    data->set_extra_value(1ull << 40);
    auto* udp = data->add_ns_addrs()->mutable_udp();
    udp->add_ipv4_addrs("127.0.0.1");
    udp->add_ipv6_addrs("::1");
    udp->set_port(8000);
    data->add_ns_addrs();  // no member: nothing
    auto* http1 = data->add_quelto_addrs()->mutable_http();
    http1->set_domain("q1");
    http1->add_ipv4_addrs("10.0.0.1");
    http1->set_port(80);
    auto* http2 = data->add_quelto_addrs()->mutable_http();
    http2->set_domain("q2");
    http2->add_ipv6_addrs("fe80::1");
    http2->set_port(8080);
    data->add_quelto_addrs()->mutable_quic()->add_ipv4_addrs("10.0.0.9");  // passed over
    auto* dravik_http = data->add_dravik_addrs()->mutable_http();
    dravik_http->set_domain("d1");
    dravik_http->add_ipv4_addrs("10.0.0.4");
    auto* dravik_https = data->add_dravik_addrs()->mutable_https();
    dravik_https->set_domain("d2");
    dravik_https->add_ipv4_addrs("10.0.0.5");
    data->add_dravik_addrs()->mutable_quic()->add_ipv4_addrs("10.0.0.3");

    KivoNSInitResult result;
    std::string id;
    DecodeGetEntrancesResponse(Packet(kNSGetEntrancesResponse, reply), &id, &result);
    ASSERT_EQ(0u, result.error);
    EXPECT_EQ("id", id);
    EXPECT_EQ(1, result.strategy);
    EXPECT_EQ(30000u, result.ttl_ms);
    EXPECT_EQ(1ull << 40, result.value);
    ASSERT_EQ(2u, result.ns_addresses.size());
    EXPECT_EQ("127.0.0.1", result.ns_addresses[0].ip);
    EXPECT_EQ("::1", result.ns_addresses[1].ip);
    for (const auto& server : result.ns_addresses) {
        EXPECT_EQ(1, server.protocol);
        EXPECT_EQ(8000, server.port);
    }
    EXPECT_EQ("q2", result.http_set.text);
    EXPECT_EQ(8080, result.http_set.number);
    EXPECT_EQ((DNSAddressList{{"10.0.0.1", 2}, {"fe80::1", 30}}), result.http_set.addresses);
    EXPECT_TRUE(result.https_set.addresses.empty());
    EXPECT_EQ("d1", result.service_sets[0].text);
    EXPECT_EQ((DNSAddressList{{"10.0.0.4", 2}}), result.service_sets[0].addresses);
    EXPECT_EQ("d2", result.service_sets[1].text);
    EXPECT_EQ((DNSAddressList{{"10.0.0.5", 2}}), result.service_sets[1].addresses);
    EXPECT_EQ((DNSAddressList{{"10.0.0.3", 2}}), result.service_sets[2].addresses);
}

// The body's length is two bytes, high byte first: a reply of more than
// 255 bytes is read whole.
TEST(NameServiceCodec, ARepliesLengthHasTwoBytes) {
    proto_kivons::ResolveDomainResponse reply;
    reply.set_code(0);
    const std::string id(300, 'i');
    reply.mutable_data()->set_request_id(id);
    const std::string packet = Packet(kNSResolveDomainResponse, reply);
    ASSERT_GT(packet.size(), 6u + 300u);
    EXPECT_EQ(packet.size() - kNSHeaderSize, NSBodyLength(packet));
    KivoNSDomainResolveResult result;
    std::string echoed;
    DecodeResolveDomainResponse(packet, &echoed, &result);
    EXPECT_EQ(0u, result.error);
    EXPECT_EQ(id, echoed);
}

TEST(NameServiceCodec, OneofLastMemberOnTheWireWins) {
    // KivoNSAddr bytes: tcp {ipv4 "a" port 1} then udp {ipv4 "b" port 2}.
    const std::string addr(
        "\x0a\x05\x0a\x01"
        "a\x18\x01"
        "\x12\x05\x0a\x01"
        "b\x18\x02",
        14);
    std::string extra = "\x12";
    extra += static_cast<char>(addr.size());
    extra += addr;
    // ns_addrs (field 2) sits inside data (field 3) of the reply.
    proto_kivons::GetKivoNSAddrsResponseData data;
    data.set_request_id("id");
    std::string data_bytes = data.SerializeAsString() + extra;
    std::string reply_bytes =
        std::string("\x08\x00\x1a", 3) + static_cast<char>(data_bytes.size()) + data_bytes;
    std::string raw = {static_cast<char>(0xAF), 0, 0, 17, 0, static_cast<char>(reply_bytes.size())};
    raw += reply_bytes;
    KivoNSGetServerAddressResult result;
    std::string id;
    DecodeGetKivoNSAddrsResponse(raw, &id, &result);
    ASSERT_EQ(0u, result.error);
    ASSERT_EQ(1u, result.addresses.size());
    EXPECT_EQ("b", result.addresses[0].ip);
    EXPECT_EQ(1, result.addresses[0].protocol);
    EXPECT_EQ(2, result.addresses[0].port);
}

TEST(NameServiceCodec, DispatchOptPortsPairHostsWithPorts) {
    proto_kivons::AccesshubDispatchResponse reply;
    reply.set_code(0);
    auto* data = reply.mutable_data();
    data->set_request_id("id");
    auto* group = data->add_groups();
    group->set_group_name("g");
    group->add_quic_addrs("A:1");
    group->add_quic_addrs("nocolon");
    group->add_quic_addrs("B:2");
    group->add_mtcp_addrs("C:3");
    auto* second = data->add_groups();
    second->set_group_name("h");
    second->add_mtcp_addrs("D:4");
    data->set_crypto_rand("rand");
    data->set_crypto_secret("secret");
    data->add_opt_ports(7);
    data->add_opt_ports(8);
    data->add_opt_ports(9);
    KivoNSGetNetAgentAddressResult result;
    std::string id;
    DecodeAccesshubDispatchResponse(Packet(kNSAccesshubResponse, reply), &id, &result);
    ASSERT_EQ(0u, result.error);
    EXPECT_EQ("rand", result.crypto_rand);
    EXPECT_EQ("secret", result.crypto_secret);
    ASSERT_EQ(3u, result.groups.size());
    EXPECT_EQ("g", result.groups[0].name);
    EXPECT_EQ((std::vector<std::string>{"A:1", "nocolon", "B:2"}), result.groups[0].quic_addresses);
    EXPECT_EQ((std::vector<std::string>{"C:3"}), result.groups[0].tcp_addresses);
    EXPECT_EQ("h", result.groups[1].name);
    EXPECT_TRUE(result.groups[1].quic_addresses.empty());
    EXPECT_EQ((std::vector<std::string>{"D:4"}), result.groups[1].tcp_addresses);
    EXPECT_EQ("opt_ports", result.groups[2].name);
    EXPECT_EQ((std::vector<std::string>{"A:7", "B:8", "A:9"}), result.groups[2].quic_addresses);
    EXPECT_EQ((std::vector<std::string>{"C:7", "D:8", "C:9"}), result.groups[2].tcp_addresses);
}

TEST(NameServiceCodec, ErrorTexts) {
    EXPECT_EQ("connect timeout", GetKivoNSErrorMessage(6100005));
    EXPECT_EQ("Empty Redirect IP", GetKivoNSErrorMessage(6100003));
    EXPECT_EQ("Unknown Error", GetKivoNSErrorMessage(6100006));
    EXPECT_EQ("Unknown Error", GetKivoNSErrorMessage(7000003));
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
