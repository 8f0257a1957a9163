// The recording file as a player reads it (ffprobe): H.264 at the file's
// size, the frames' own times, the container of the file's name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/recorder/h264_file_writer.h"
#include "testing/media_probe.h"

namespace recorder {
namespace {

// 66666 microseconds after integer division, so 30 frames span 29 * 66666 = 1933314 from first to
// last, or about 2 seconds with the last frame's own duration.
constexpr uint64_t kFrameUs = 1000000 / 15;

// A plain grey picture without row padding: one shade fills all four bytes of each pixel, and the
// stride is exactly width * 4.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> bgra;
    Picture(int w, int h, uint8_t shade) : width(w), height(h), bgra(size_t(w) * h * 4, shade) {}
    H264FileWriter::Error addTo(H264FileWriter& writer, uint64_t timeUs) const {
        return writer.addFrame(bgra.data(), width, height, width * 4, timeUs);
    }
};

class H264FileWriterTest : public ::testing::Test {
  protected:
    void SetUp() override { av_log_set_level(AV_LOG_ERROR); }
    // The folder belongs to the fixture, so each test starts with an empty one and its files go
    // when the test ends.
    QString path(const QString& name) const { return m_folder.filePath(name); }
    QTemporaryDir m_folder;
};

TEST_F(H264FileWriterTest, WritesTimedFramesAsH264AtAnEvenSize) {
    struct Case {
        const char* name;
        const char* container;
    };
    // The container strings are the format names ffprobe reports; mp4 shares one name with its
    // whole family of formats.
    for (const Case& c :
         {Case{"two_seconds.mp4", "mov,mp4,m4a,3gp,3g2,mj2"}, Case{"two_seconds.flv", "flv"}}) {
        SCOPED_TRACE(c.name);
        H264FileWriter writer;
        // Odd on purpose: the file must come out at 320 x 240, each side rounded down to even.
        ASSERT_EQ(writer.open(path(c.name).toStdString(), 321, 241, 15),
                  H264FileWriter::Error::kNone);
        // Started at an arbitrary clock value, as the capture clock is.
        const uint64_t start = 5000000000ull;
        for (int i = 0; i < 30; ++i) {
            // Every other frame at another size: scaled to the file's.
            const Picture picture =
                i % 2 ? Picture(640, 360, uint8_t(i * 8)) : Picture(321, 241, 40);
            ASSERT_EQ(picture.addTo(writer, start + i * kFrameUs), H264FileWriter::Error::kNone);
        }
        ASSERT_EQ(writer.finish(), H264FileWriter::Error::kNone);
        EXPECT_EQ(writer.framesWritten(), 30);

        const kivo_testing::ProbedMedia media = kivo_testing::probeMedia(path(c.name));
        ASSERT_TRUE(media.read) << media.error.toStdString();
        EXPECT_EQ(media.container, c.container);
        EXPECT_EQ(media.videoCodec, "h264");
        EXPECT_EQ(media.width, 320);
        EXPECT_EQ(media.height, 240);
        EXPECT_EQ(media.videoFrames, 30);
        // The tolerance is a little over two frame intervals of 67 ms, for containers that count
        // the last frame's duration differently.
        EXPECT_NEAR(media.durationSeconds, 2.0, 0.15);
    }
}

TEST_F(H264FileWriterTest, DropsFramesNotAfterTheLastOne) {
    H264FileWriter writer;
    ASSERT_EQ(writer.open(path("times.mp4").toStdString(), 64, 64, 15),
              H264FileWriter::Error::kNone);
    const Picture picture(64, 64, 90);
    // Written, the same time again, under a millisecond later, earlier, then later.
    for (uint64_t time : {1000000ull, 1000000ull, 1000900ull, 900000ull, 1000000ull + kFrameUs})
        EXPECT_EQ(picture.addTo(writer, time), H264FileWriter::Error::kNone);
    // No pixels to draw from: nothing written, no failure.
    EXPECT_EQ(writer.addFrame(nullptr, 64, 64, 256, 3000000), H264FileWriter::Error::kNone);
    // A row of 64 BGRA pixels takes 256 bytes, so a stride of 100 cannot hold one. The time,
    // 3000000, is later than any frame written, so only the picture can be the reason for the
    // drop.
    EXPECT_EQ(writer.addFrame(picture.bgra.data(), 64, 64, 100, 3000000),
              H264FileWriter::Error::kNone);
    ASSERT_EQ(writer.finish(), H264FileWriter::Error::kNone);
    // The frames at 1000000 and 1066666; the five others offered were dropped, yet each reported
    // kNone, so a caller learns of drops only from this count.
    EXPECT_EQ(writer.framesWritten(), 2);
    EXPECT_EQ(kivo_testing::probeMedia(path("times.mp4")).videoFrames, 2);
    // Finished: no more frames, and finishing again changes nothing.
    EXPECT_EQ(picture.addTo(writer, 9000000), H264FileWriter::Error::kWriteFailed);
    // The frame refused just above must not turn the finished file into a failed one.
    EXPECT_EQ(writer.finish(), H264FileWriter::Error::kNone);
}

TEST_F(H264FileWriterTest, AFileThatCannotBeMadeIsReported) {
    H264FileWriter writer;
    EXPECT_EQ(writer.open(path("no/such/folder/x.mp4").toStdString(), 64, 64, 15),
              H264FileWriter::Error::kCannotWrite);
    // After a failed open the writer stays usable as an object but refuses frames, with
    // kWriteFailed rather than the kCannotWrite of open().
    EXPECT_EQ(Picture(64, 64, 0).addTo(writer, 0), H264FileWriter::Error::kWriteFailed);
    EXPECT_FALSE(QFile::exists(path("no/such/folder/x.mp4")));
    // A fresh writer, so that the result comes from the unknown extension and not from the failed
    // open before it.
    H264FileWriter unknown;
    EXPECT_EQ(unknown.open(path("x.unknown-container").toStdString(), 64, 64, 15),
              H264FileWriter::Error::kCannotWrite);
}

TEST_F(H264FileWriterTest, AnUnfinishedFileIsCompletedWhenTheWriterGoes) {
    {
        // No finish() in this block: the destructor at its end has to complete the file before it
        // is probed.
        H264FileWriter writer;
        ASSERT_EQ(writer.open(path("dropped.mp4").toStdString(), 64, 64, 15),
                  H264FileWriter::Error::kNone);
        // The first frame has time 0, which must count as a valid first time; were it dropped as
        // not after the last one, 14 frames would be found.
        for (int i = 0; i < 15; ++i)
            Picture(64, 64, uint8_t(i)).addTo(writer, i * kFrameUs);
    }
    const kivo_testing::ProbedMedia media = kivo_testing::probeMedia(path("dropped.mp4"));
    // Reading it at all is part of the check, since an mp4 normally gets its index only when it is
    // completed.
    ASSERT_TRUE(media.read) << media.error.toStdString();
    EXPECT_EQ(media.videoFrames, 15);
}

}  // namespace
}  // namespace recorder
