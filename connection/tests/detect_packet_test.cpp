// The probe packet: its header and body as they leave the client, the size
// bound, reply decoding and cutting packets out of a byte stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conn_log_capture.h"
#include "connection/detector/detect_packet.h"
#include "kivodetect.pb.h"

namespace {

using namespace KIVO::CONNECTION;

// Field numbers of a protobuf body in wire order (varints and lengths only).
std::vector<int> FieldOrder(const std::string& body) {
    // Walks the body without the generated parser, which would hide the order. Each field starts
    // with a key holding the field number above the low three bits, which are the wire type: key
    // 0x0A is field 1 with type 2.
    std::vector<int> order;
    size_t i = 0;
    // Reads seven bits per byte, lowest group first, until a byte without the high bit. The bytes
    // 0x96 0x01 give 22 + (1 << 7) = 150. The bound on i ends the read if the body is cut short.
    auto varint = [&]() {
        uint64_t value = 0;
        for (int shift = 0; i < body.size(); shift += 7) {
            const uint8_t byte = static_cast<uint8_t>(body[i++]);
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        return value;
    };
    while (i < body.size()) {
        const uint64_t key = varint();
        order.push_back(static_cast<int>(key >> 3));
        // Wire type 0 is followed by one varint value; otherwise a length comes next, and that
        // many bytes are skipped.
        if ((key & 7) == 0)
            varint();
        else
            i += varint();
    }
    return order;
}

// Builds a server reply: an 8-byte header, then the body, then the payload. After two leading
// bytes the header holds body size, payload size and type, each as two bytes with the high one
// first, so a 300-byte payload is written as 0x01 0x2C. Type 2 marks a reply.
std::string Reply(const std::string& id, const std::string& payload, uint16_t type = 2) {
    proto_detect::DetectResponse response;
    response.set_req_id(id);
    response.set_extra_text("note");
    // Serialized first because the header needs its size.
    const std::string body = response.SerializeAsString();
    std::string packet = {static_cast<char>(0xAF), 0,
                          static_cast<char>(body.size() >> 8), static_cast<char>(body.size()),
                          static_cast<char>(payload.size() >> 8),
                          static_cast<char>(payload.size()),
                          static_cast<char>(type >> 8), static_cast<char>(type)};
    return packet + body + payload;
}

TEST(DetectPacketTest, RequestHeaderAndBodyFieldsInOrderWithTheModeName) {
    KivoDetectMessage message;
    message.number = 7;
    std::string packet;
    ASSERT_TRUE(CKivoDetectPacket::EncodeDetectPackage("123-4", message, DetectIdentity(),
                                                       &packet));
    ASSERT_GE(packet.size(), 8u);
    // The casts to uint8_t matter where char is signed: a size byte of 0x80 or more would
    // otherwise turn negative and spoil the sum.
    const size_t body_size = (static_cast<uint8_t>(packet[2]) << 8) | static_cast<uint8_t>(packet[3]);
    // The length is given explicitly because the literal contains a zero byte, which would end it
    // early.
    EXPECT_EQ(std::string("\xAF\x00", 2), packet.substr(0, 2));
    // Payload size 0, then type 1, the type of a request.
    EXPECT_EQ(std::string("\x00\x00\x00\x01", 4), packet.substr(4, 4));
    ASSERT_EQ(8 + body_size, packet.size());
    const std::string body = packet.substr(8);
    // Five fields are on the wire, matching the five values checked below. The two zeros are
    // therefore written out and not left off as defaults, which the parsed values alone could not
    // show.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5, 6}), FieldOrder(body));
    proto_detect::DetectRequest request;
    ASSERT_TRUE(request.ParseFromString(body));
    EXPECT_EQ(0u, request.app_id());
    EXPECT_EQ(0u, request.biz_type());
    EXPECT_EQ("online", request.mode());
    EXPECT_EQ("123-4", request.req_id());
    EXPECT_EQ(7u, request.number());
    EXPECT_FALSE(request.has_extra_text());
}

// The limit covers body and payload together, without the 8-byte header.
TEST(DetectPacketTest, BodyAndPayloadMayHold2047BytesNotMore) {
    KivoDetectMessage probe;
    std::string packet;
    ASSERT_TRUE(CKivoDetectPacket::EncodeDetectPackage("id", probe, DetectIdentity(), &packet));
    // The body size depends on the id and the identity, so it is measured with an empty payload
    // first. The payload follows the body, so the body keeps this size as the payload grows.
    const size_t body = packet.size() - 8;
    KivoDetectMessage fits;
    // Fills up to the limit exactly: with a body of 30 bytes the payload would be 2017, and the
    // 2018 tried below is one too many.
    fits.payload.assign(2047 - body, 'x');
    ASSERT_TRUE(CKivoDetectPacket::EncodeDetectPackage("id", fits, DetectIdentity(), &packet));
    EXPECT_EQ(8u + 2047u, packet.size());
    EXPECT_EQ(fits.payload, packet.substr(8 + body));
    KivoDetectMessage over;
    over.payload.assign(2048 - body, 'x');
    // Kept to show that a refused packet leaves the caller's output as it was.
    const std::string before = packet;
    EXPECT_FALSE(CKivoDetectPacket::EncodeDetectPackage("id", over, DetectIdentity(), &packet));
    EXPECT_EQ(before, packet);
}

TEST(DetectPacketTest, RepliesDecodeByTypeAndLengthNotByMarker) {
    ConnLogCapture::Install();
    ConnLogCapture::Clear();
    std::string id;
    DetectReply reply;
    std::string packet = Reply("r-1", "payload!");
    packet[0] = 0x11;  // the marker is not checked
    ASSERT_TRUE(CKivoDetectPacket::DecodeDetectPackage(packet.data(), packet.size(), &id, &reply));
    EXPECT_EQ("r-1", id);
    EXPECT_EQ("payload!", reply.payload);
    EXPECT_EQ("note", reply.text);

    // Well formed apart from its type: 1 belongs to requests, so it is refused and the type is
    // logged.
    const std::string request_type = Reply("r-1", "", 1);
    EXPECT_FALSE(CKivoDetectPacket::DecodeDetectPackage(request_type.data(), request_type.size(),
                                                        &id, &reply));
    EXPECT_TRUE(ConnLogCapture::Has("[CKivoDetectPacket::DecodeDetectPackage] response error uType =1"));
    // Shorter than the header says, or than a header.
    EXPECT_FALSE(CKivoDetectPacket::DecodeDetectPackage(packet.data(), packet.size() - 1, &id, &reply));
    // One byte short of a header, so the sizes cannot even be read.
    EXPECT_FALSE(CKivoDetectPacket::DecodeDetectPackage(packet.data(), 7, &id, &reply));
    EXPECT_FALSE(CKivoDetectPacket::DecodeDetectPackage(nullptr, 0, &id, &reply));
    // A body that does not parse decodes to an empty id.
    const std::string garbage("\xAF\x00\x00\x02\x00\x00\x00\x02\xFF\xFF", 10);
    // The header announces a 2-byte body, but 0xFF 0xFF is a varint that never ends, so parsing
    // fails. Decoding still succeeds, and the preset "old" shows that the id is cleared and not
    // just left alone.
    id = "old";
    ASSERT_TRUE(CKivoDetectPacket::DecodeDetectPackage(garbage.data(), garbage.size(), &id, &reply));
    EXPECT_EQ("", id);
}

TEST(DetectPacketTest, StreamYieldsAPacketAtItsLastByteAndOneAtATime) {
    const std::string first = Reply("a", "12345");
    const std::string second = Reply("b", "");
    std::string buffer, packet;
    // The cut is tried before each byte is added, so every length from 0 to one short of the
    // packet must be refused. Only after the last byte does the call below the loop succeed.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_FALSE(CutDetectPacket(&buffer, &packet)) << i;
        buffer.push_back(first[i]);
    }
    ASSERT_TRUE(CutDetectPacket(&buffer, &packet));
    EXPECT_EQ(first, packet);
    EXPECT_TRUE(buffer.empty());

    // Two whole packets and the first 3 bytes of another, as a single read from a stream might
    // deliver them.
    buffer = first + second + second.substr(0, 3);
    ASSERT_TRUE(CutDetectPacket(&buffer, &packet));
    EXPECT_EQ(first, packet);
    // Each call removes just one packet from the front, so a caller repeats it until it returns
    // false.
    ASSERT_TRUE(CutDetectPacket(&buffer, &packet));
    EXPECT_EQ(second, packet);
    EXPECT_FALSE(CutDetectPacket(&buffer, &packet));
    // The incomplete rest stays in the buffer, ready for the bytes that follow.
    EXPECT_EQ(second.substr(0, 3), buffer);

    // A header alone is a whole packet: an empty reply.
    const std::string header_only("\xAF\x00\x00\x00\x00\x00\x00\x02", 8);
    // Both sizes are 0, so the 8 header bytes are the complete packet.
    buffer = header_only;
    ASSERT_TRUE(CutDetectPacket(&buffer, &packet));
    std::string id = "old";
    DetectReply reply;
    // An empty body is a valid message with no fields set, so decoding succeeds and replaces the
    // old id with an empty one.
    ASSERT_TRUE(CKivoDetectPacket::DecodeDetectPackage(packet.data(), packet.size(), &id, &reply));
    EXPECT_EQ("", id);
    EXPECT_EQ("", reply.payload);
}

}  // namespace
