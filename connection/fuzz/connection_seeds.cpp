// Writes the connection targets' seed corpus with the layer's own encoders
// and message classes: connection_fuzz_seeds <folder> makes
// <folder>/<target>/<n> for each target.
#include <string>
#include <vector>

#include "accesshub.pb.h"
#include "base/crypto/kivo_md5.h"
#include "base/fuzz/write_seeds.h"
#include "connection/accesshub/access_hub_link_messages.h"
#include "connection/crypto/kivo_conn_crypto.h"
#include "connection/detector/detect_packet.h"
#include "connection/link/link_frame.h"
#include "connection/nameservice/ns_codec.h"
#include "kivodetect.pb.h"
#include "kivons.pb.h"

namespace {

using namespace KIVO::CONNECTION;

// The name service's reply header: 0xAF, 0, type, body length.
std::string NSPacket(uint16_t type, const google::protobuf::MessageLite& message) {
    const std::string body = message.SerializeAsString();
    // The length takes two bytes, high byte first: a body of 300 bytes gives 0x01 0x2C. A body
    // over 65535 bytes would lose its upper bits here, so seed messages must stay small. The brace
    // list keeps the zero bytes that a C string would end at.
    std::string packet{static_cast<char>(kNSMagic),         0,
                       static_cast<char>(type >> 8),        static_cast<char>(type & 0xFF),
                       static_cast<char>(body.size() >> 8), static_cast<char>(body.size() & 0xFF)};
    return packet + body;
}

// A template, because callers pass tcp, udp, http and quic members and only these three calls are
// needed of them. The pointer comes from a mutable_ accessor, so the parent message owns the
// member and serializes what is filled in here.
template <class Member>
void FillAddrs(Member* member, uint32_t port) {
    member->add_ipv4_addrs("127.0.0.1");
    member->add_ipv6_addrs("::1");
    member->set_port(port);
}

std::vector<std::string> NSCodecSeeds() {
    std::vector<std::string> seeds;
    // The first byte picks the decoder, in the target's order.
    auto add = [&seeds](char decoder, const std::string& packet) {
        // The count constructor makes one byte even for decoder 0, so that seed starts 0x00 0xAF.
        seeds.push_back(std::string(1, decoder) + packet);
    };
    proto_kivons::GetEntrancesResponse entrances;
    auto* data = entrances.mutable_data();
    data->set_request_id("r-1");
    data->set_strategy(1);
    FillAddrs(data->add_ns_addrs()->mutable_tcp(), 7000);
    FillAddrs(data->add_ns_addrs()->mutable_udp(), 7001);
    auto* http = data->add_quelto_addrs()->mutable_http();
    http->set_domain("api.example");
    FillAddrs(http, 80);
    FillAddrs(data->add_dravik_addrs()->mutable_quic(), 443);
    data->set_ttl(600);
    data->set_extra_value(9);
    add(0, NSPacket(kNSGetEntrancesResponse, entrances));
    // An error reply has a code and a message but no data; it goes to the same decoder as the full
    // reply above.
    proto_kivons::GetEntrancesResponse failed;
    failed.set_code(3);
    failed.set_message("resolve failed");
    add(0, NSPacket(kNSGetEntrancesResponse, failed));

    proto_kivons::Redirect redirect;
    redirect.mutable_data()->set_request_id("r-2");
    FillAddrs(redirect.mutable_data()->add_ns_addrs()->mutable_udp(), 7002);
    add(1, NSPacket(kNSRedirect, redirect));

    proto_kivons::ResolveDomainResponse domain;
    domain.mutable_data()->set_request_id("r-3");
    domain.mutable_data()->add_ipv4_addrs("127.0.0.2");
    domain.mutable_data()->set_ttl(-5);
    add(2, NSPacket(kNSResolveDomainResponse, domain));

    proto_kivons::GetDetectConfigAddrResponse detect;
    detect.mutable_data()->set_detect_config_addr("https://detect.example/config");
    add(3, NSPacket(kNSDetectConfigResponse, detect));

    proto_kivons::GetNtpAddrsResponse ntp;
    ntp.mutable_data()->add_ntp_addrs("ntp.example");
    add(4, NSPacket(kNSNtpAddrsResponse, ntp));

    proto_kivons::AccesshubDispatchResponse dispatch;
    auto* group = dispatch.mutable_data()->add_groups();
    group->set_group_name("g1");
    group->add_quic_addrs("127.0.0.1:4433");
    group->add_mtcp_addrs("[::1]:8443");
    dispatch.mutable_data()->add_opt_ports(9443);
    dispatch.mutable_data()->set_crypto_rand("rand");
    add(5, NSPacket(kNSAccesshubResponse, dispatch));

    proto_kivons::GetKivonsAddrsResponse addrs;
    FillAddrs(addrs.mutable_data()->add_ns_addrs()->mutable_tcp(), 7003);
    add(6, NSPacket(kNSKivoNSAddrsResponse, addrs));

    // A request, which no decoder expects.
    KivoAppInfo app;
    app.app_id = 778;
    app.user_id = "u1";
    add(0, EncodeGetEntrancesRequest("r-4", 1, 1, app));
    return seeds;
}

std::vector<std::string> AccessHubSeeds() {
    std::vector<std::string> seeds;
    // The first byte picks the reader, in the target's order.
    auto add = [&seeds](char reader, const google::protobuf::MessageLite& message) {
        // Unlike the name service seeds, there is no packet header: the serialized message follows
        // the reader byte directly.
        seeds.push_back(std::string(1, reader) + message.SerializeAsString());
    };
    proto::HTTPResponse response;
    response.set_status_code(200);
    auto* header = response.add_headers();
    header->set_name("Content-Type");
    header->set_value("application/json");
    response.set_body("{\"code\":0}");
    add(0, response);
    proto::HTTPRequestDroped dropped;
    dropped.set_reason(-7);
    add(1, dropped);
    proto::CloseConnection close;
    close.set_action(proto::ACTION_NEXT_GROUP);
    add(2, close);
    proto::GetConfigResponse config;
    config.mutable_data()->set_hb_interval(5);
    config.mutable_data()->set_hb_timeout(15);
    add(3, config);
    proto::GetAppConfigResponse app_config;
    app_config.set_code(2);
    app_config.mutable_data()->set_config_text("{\"a\":1}");
    add(4, app_config);
    proto::PushAppConfig push;
    push.set_config_text("{\"b\":2}");
    add(5, push);
    proto::AccesshubDispatchResponse dispatch;
    auto* group = dispatch.mutable_data()->add_groups();
    group->set_name("g1");
    group->add_quic_addresses("127.0.0.1:4433");
    // Spaces around the host, then an entry with no port, so one group mixes a plain address with
    // two irregular ones.
    group->add_tcp_addresses(" host :8443");
    group->add_tcp_addresses("no-port");
    dispatch.mutable_data()->add_ports(1);
    dispatch.mutable_data()->add_ports(2);
    dispatch.mutable_data()->set_tx_id(17);
    add(6, dispatch);
    proto::PCUpwardMessageAck ack;
    ack.set_tx_id(42);
    add(7, ack);
    proto::PCEstablished established;
    established.set_elapse_ms(30);
    established.set_source(2);
    add(8, established);
    // With no field set the message serializes to nothing, so this seed is the single byte 9.
    add(9, proto::PCBroken());
    proto::PCDownwardMessage down;
    // The length 6 is needed: the data starts with a zero byte, and without a length the string
    // would end there and be empty.
    down.set_data(std::string("\x00\x01push", 6));
    add(10, down);
    // The group pointer still points into dispatch, which lives until the function returns. The
    // assignment copies the group, so the redirect gets its own g1 with the same addresses.
    proto::Redirect redirect;
    *redirect.add_groups() = *group;
    redirect.add_ports(7);
    add(11, redirect);
    return seeds;
}

// Traced through the target, 6 has bit 0 clear for multi-TCP, and 6 >> 1 = 3 picks the 16 MiB
// limit; 5 gives reads of 1 + 5 % 32 = 6 bytes, which split the frames. The braces matter, as
// std::string(6, 5) would be six bytes of value 5. The text between the two frames makes the
// cutter meet bytes that start no frame.
std::vector<std::string> LinkFrameSeeds() {
    std::string heartbeat;
    BuildHeartBeatBody(3, 1700000000000ull, &heartbeat);
    std::string closed;
    BuildStreamClosedBody(&closed);
    // Byte 0: kind (bit 0, 1 QUIC) and body limit (16 MiB); byte 1: read size.
    const std::string tcp = std::string{6, 5} + BuildMultiTCPFrame(1, 12, 0, 0, heartbeat) +
                            "junk" + BuildMultiTCPFrame(3, 2, 1, 0, closed);
    const std::string quic = std::string{7, 31} + BuildQuicFrame(13, 0, 0, heartbeat) +
                             BuildQuicFrame(5, 3, 2, std::string(18, 'x'));
    // The last seed is made to be refused: 2 >> 1 = 1 picks the limit of 1 byte, while the body
    // has 40. Its second byte, 0, means reads of one byte.
    return {tcp, quic, std::string{2, 0} + BuildMultiTCPFrame(9, 4, 0, 0, std::string(40, 'b'))};
}

// The stream seed holds the reply twice in reads of 3 bytes, so even a header arrives in pieces
// and a second packet follows the first.
std::vector<std::string> DetectPacketSeeds() {
    proto_detect::DetectResponse response;
    response.set_req_id("d-1");
    response.set_extra_text("ok");
    const std::string body = response.SerializeAsString();
    const std::string payload(12, 'p');
    // Bytes 2-3 hold the body length and 4-5 the payload length, high byte first, as Get16 in the
    // target reads them. The high bytes are fixed at 0, so body and payload must each stay under
    // 256 bytes; the payload's 12 is stored as 0 12.
    std::string reply{static_cast<char>(0xAF),           0, 0, static_cast<char>(body.size()), 0,
                      static_cast<char>(payload.size()), 0, 2};
    reply += body + payload;
    // The client's own request, which no detector reads back.
    std::string request;
    KivoDetectMessage message;
    message.number = 1;
    message.payload = "ping";
    CKivoDetectPacket::EncodeDetectPackage("d-2", message, DetectIdentity(), &request);
    // Byte 0: bytes per read, 0 for one datagram.
    return {std::string(1, 0) + reply, std::string(1, 3) + reply + reply,
            std::string(1, 0) + request};
}

// One record of the net agent target: a frame on the current stream.
std::string StreamFrame(uint16_t type, uint8_t flag, uint8_t padding, const std::string& body) {
    // The leading 0 is the record kind; the order and widths after it must match what the target
    // takes for that kind. Type 5 becomes 0 5, and a body may have at most 65535 bytes.
    return std::string{0,
                       static_cast<char>(type >> 8),
                       static_cast<char>(type & 0xFF),
                       static_cast<char>(flag),
                       static_cast<char>(padding),
                       static_cast<char>(body.size() >> 8),
                       static_cast<char>(body.size() & 0xFF)} +
           body;
}

std::string HttpReply(int32_t status, const std::string& body) {
    proto::HTTPResponse response;
    response.set_status_code(status);
    auto* header = response.add_headers();
    header->set_name("X-Trace");
    header->set_value("t1");
    response.set_body(body);
    return response.SerializeAsString();
}

// Setup 5 is one try with headers kept, 3 is three tries without them, 2 is two tries and 9 is one
// try with encryption. In the event seed, setup 2 is followed by 1 1 0 0 0 0, a close with reason
// 1 and error 0, then by the kinds 2, 4, 3 and 5.
std::vector<std::string> NetAgentHttpSeeds() {
    proto::HTTPRequestDroped dropped;
    dropped.set_reason(3);
    const std::string drop = dropped.SerializeAsString();
    // Setup byte: tries (bits 0-1), keep headers (bit 2), encrypted (bit 3).
    std::vector<std::string> seeds = {
        std::string(1, 5) + StreamFrame(5, 0, 0, HttpReply(200, "{\"code\":0}")),
        std::string(1, 3) + StreamFrame(5, 0, 0, HttpReply(500, "")) + StreamFrame(6, 0, 0, drop) +
            StreamFrame(5, 0, 0, HttpReply(429, "slow")),
        // A link close, a redirect, a time-out, a network change, one more
        // request and a frame of a type no request expects.
        std::string{2, 1, 1, 0, 0, 0, 0, 2, 4, 3, 5} + StreamFrame(9, 0, 0, "x"),
    };
    // The hub's reply encrypted the way a stream decrypts it: the key's MD5 as IV.
    const std::string secret = "0123456789abcdef";
    // 16 bytes, the size of an MD5 digest and of an AES block. The secret must equal kSecret in
    // the net agent target, or the stream there would decrypt with another key.
    unsigned char iv[16];
    kivo::Md5HashBuffer(iv, secret.data(), static_cast<unsigned>(secret.size()));
    int padding = 0;
    const std::string cipher =
        AESEncryptCBC(HttpReply(200, "{}"), reinterpret_cast<const unsigned char*>(secret.data()),
                      static_cast<int>(secret.size()), iv, padding);
    // The frame is built after the encryption because its padding byte carries the value the call
    // leaves in padding.
    seeds.push_back(std::string(1, 9) + StreamFrame(5, 1, static_cast<uint8_t>(padding), cipher));
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    return kivo_fuzz::RunSeedTool(argc, argv,
                                  {{"ns_codec_fuzzer", NSCodecSeeds},
                                   {"access_hub_fuzzer", AccessHubSeeds},
                                   {"link_frame_fuzzer", LinkFrameSeeds},
                                   {"detect_packet_fuzzer", DetectPacketSeeds},
                                   {"net_agent_http_fuzzer", NetAgentHttpSeeds}});
}
