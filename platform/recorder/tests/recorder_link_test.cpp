// The recorder's reading of the application's messages: a frame is taken
// only whole and self-consistent, a control message only at its full size.
#include <gtest/gtest.h>

#include <QtEndian>

#include "platform/recorder/link/recorder_link.h"

namespace recorder_link {
namespace {

// Builds a frame from six little-endian 32-bit fields at offsets 0 to 20, followed by the samples.
// `length` is what the header claims and `samples` the bytes really added, so a test can make them
// disagree; `again` is the second copy of the sequence, which must equal the first.
QByteArray frame(quint32 sequence, quint32 again, quint32 length, int samples) {
    QByteArray bytes(kAudioHeaderSize, '\0');
    qToLittleEndian<quint32>(kAudioFrame, bytes.data());
    qToLittleEndian<quint32>(sequence, bytes.data() + 4);
    qToLittleEndian<quint32>(again, bytes.data() + 8);
    qToLittleEndian<quint32>(48000, bytes.data() + 12);
    qToLittleEndian<quint32>(2, bytes.data() + 16);
    qToLittleEndian<quint32>(length, bytes.data() + 20);
    return bytes + QByteArray(samples, '\x7f');
}

TEST(RecorderLinkTest, ReadsOnlyWholeSelfConsistentAudioFrames) {
    AudioFrame read;
    QString error;
    ASSERT_TRUE(readAudioFrame(frame(7, 7, 4, 4), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.sequence, 7u);
    EXPECT_EQ(read.format1, 48000u);
    EXPECT_EQ(read.format2, 2u);
    EXPECT_EQ(read.samples, QByteArray(4, '\x7f'));
    // In turn: sequence copies that differ, one byte fewer than claimed, one byte more than
    // claimed, and a header cut one byte short.
    for (const QByteArray& bad : {frame(7, 8, 4, 4), frame(7, 7, 5, 4), frame(7, 7, 3, 4),
                                  frame(7, 7, 0, 0).left(kAudioHeaderSize - 1)}) {
        // Cleared each time, so a message left by the previous bad frame cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(readAudioFrame(bad, &read, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(RecorderLinkTest, ReadsControlMessagesAtTheirFullSize) {
    Control control;
    ASSERT_TRUE(readMessage(controlMessage(kStop, -3, 9), &control));
    // The negative value shows that the first number is read as signed; the second is unsigned.
    EXPECT_EQ(control.type, kStop);
    EXPECT_EQ(control.value, -3);
    EXPECT_EQ(control.value2, 9u);
    EXPECT_FALSE(readMessage(controlMessage(kStop, 0).left(kControlSize - 1), &control));
    // Three bytes cannot hold even the 32-bit type.
    EXPECT_FALSE(readMessage(QByteArray(3, '\0'), &control));
    // An audio frame passes here with its type, which is how the session knows to hand the same
    // bytes to readAudioFrame().
    EXPECT_TRUE(readMessage(frame(1, 1, 0, 0), &control));
    EXPECT_EQ(control.type, kAudioFrame);
}

TEST(RecorderLinkTest, TakesTheTwelveArgumentsAndTheirNumbers) {
    // Empty values are accepted for several arguments, and 65535 is the highest port.
    const QStringList good = {
        "--savepath=/tmp/a.mp4", "--mode=1",     "--wndhandle=4194311", "--ipc=",
        "--screenid=2",          "--port=65535", "--appversion=1",      "--deviceid=d",
        "--uploadfilename=",     "--zippath=",   "--tokenid=room",      "--thredshold=0"};
    Arguments parsed;
    QString error;
    ASSERT_TRUE(parseArguments(good, &parsed, &error)) << error.toStdString();
    EXPECT_EQ(parsed.savePath, "/tmp/a.mp4");
    EXPECT_EQ(parsed.mode, 1);
    EXPECT_EQ(parsed.windowHandle, 4194311u);
    EXPECT_EQ(parsed.screenId, 2u);
    EXPECT_EQ(parsed.port, 65535);
    EXPECT_EQ(parsed.tokenId, "room");
    QStringList tooHigh = good;
    // The indexes follow the order of the list above: 5 is the port, here one past its highest
    // value, and 1 is the mode.
    tooHigh[5] = "--port=65536";
    QStringList notANumber = good;
    notANumber[1] = "--mode=desktop";
    for (const QStringList& bad : {tooHigh, notANumber}) {
        EXPECT_FALSE(parseArguments(bad, &parsed, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
}  // namespace recorder_link
