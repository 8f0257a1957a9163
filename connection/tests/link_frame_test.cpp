// Link frames: their bytes, and cutting them from a byte stream.
#include <gtest/gtest.h>

#include <string>

#include "connection/link/link_frame.h"

namespace KIVO {
namespace CONNECTION {
namespace {

// Checks the byte layout of both frame kinds, the round trip through build and unpack, and the
// cutting of frames from a buffer that grows as data arrives. Bytes spells out the expected
// headers, while the builders supply input for the unpackers and for ExtractFrame. ExtractFrame
// consumes what it cuts or skips from the buffer, so successive calls on one buffer depend on each
// other.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(LinkFrame, HeadersCarryTypeLengthStreamFlagAndPadding) {
    // The multi-TCP header has 14 bytes: 0xAF, a zero, the type in two, the body length in four,
    // the stream id in four, and one each for flag and padding, with the high byte first. The QUIC
    // header leaves out the stream id and has 10.
    EXPECT_EQ(BuildMultiTCPFrame(7, 5, 0, 0, "abc"),
              Bytes({0xAF, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0}) + "abc");
    EXPECT_EQ(BuildQuicFrame(13, 0, 0, "hi"), Bytes({0xAF, 0, 0, 0x0D, 0, 0, 0, 2, 0, 0}) + "hi");
    LinkFrame frame;
    ASSERT_TRUE(UnpackMultiTCPFrame(BuildMultiTCPFrame(0x01020304, 0x1234, 3, 15, "x"), &frame));
    EXPECT_EQ(0x01020304u, frame.stream_id);
    EXPECT_EQ(0x1234, frame.type);
    EXPECT_EQ(3, frame.flag);
    EXPECT_EQ(15, frame.padding);
    EXPECT_EQ("x", frame.body);
    ASSERT_TRUE(UnpackQuicFrame(BuildQuicFrame(22, 1, 4, "yz"), &frame));
    EXPECT_EQ(22, frame.type);
    EXPECT_EQ(1, frame.flag);
    EXPECT_EQ(4, frame.padding);
    EXPECT_EQ("yz", frame.body);
    // Unpacking wants exactly one frame: one byte too many is refused, and so are 13 bytes, one
    // short of the multi-TCP header.
    EXPECT_FALSE(UnpackQuicFrame(BuildQuicFrame(22, 1, 4, "yz") + "!", &frame));
    EXPECT_FALSE(UnpackMultiTCPFrame(std::string(13, '\xAF'), &frame));
}

TEST(LinkFrame, CuttingSkipsGarbageWaitsForWholeFramesAndRefusesHugeBodies) {
    const std::string one = BuildMultiTCPFrame(1, 21, 0, 0, "first");
    const std::string two = BuildMultiTCPFrame(2, 21, 0, 0, "second");
    std::string buffer = "\x01\x02\x03" + one + two;
    std::string frame;
    // Drops the three bytes before the first 0xAF and then cuts 14 + 5 = 19 bytes. The next call
    // finds the second frame, 14 + 6 = 20 bytes, at the very start.
    ASSERT_EQ(FrameCut::kFrame, ExtractFrame(&buffer, kMultiTCPFrameHeader, 1000, &frame));
    EXPECT_EQ(one, frame);
    ASSERT_EQ(FrameCut::kFrame, ExtractFrame(&buffer, kMultiTCPFrameHeader, 1000, &frame));
    EXPECT_EQ(two, frame);
    EXPECT_TRUE(buffer.empty());

    // Byte by byte: nothing until the last byte is there.
    const std::string quic = BuildQuicFrame(13, 0, 0, "hb");
    std::string partial;
    // The frame has 10 + 2 = 12 bytes, so the loop feeds 11 of them and passes through both an
    // incomplete header and an incomplete body.
    for (size_t i = 0; i + 1 < quic.size(); ++i) {
        partial.push_back(quic[i]);
        EXPECT_EQ(FrameCut::kNeedMore, ExtractFrame(&partial, kQuicFrameHeader, 1000, &frame));
    }
    partial.push_back(quic.back());
    EXPECT_EQ(FrameCut::kFrame, ExtractFrame(&partial, kQuicFrameHeader, 1000, &frame));
    EXPECT_EQ(quic, frame);

    std::string huge = Bytes({0xAF, 0, 0, 5, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0});
    // The announced length 0x7FFFFFFF is over the limit of 1000. It must be refused from the
    // header alone, since waiting for the body would let the peer make the buffer grow.
    EXPECT_EQ(FrameCut::kTooLarge, ExtractFrame(&huge, kMultiTCPFrameHeader, 1000, &frame));
    std::string noise(20, '\x11');
    EXPECT_EQ(FrameCut::kNeedMore, ExtractFrame(&noise, kMultiTCPFrameHeader, 1000, &frame));
    // None of the 20 bytes can begin a frame, so they are dropped at once and do not pile up.
    EXPECT_TRUE(noise.empty());
}

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
