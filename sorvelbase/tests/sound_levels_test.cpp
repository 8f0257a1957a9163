// The loudness of a sound file over time: the speaker test's own sound, a
// file with silence and a loud second, and files that are no 16-bit PCM WAV.
#include <gtest/gtest.h>

#include <cstdint>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "old_controllers/settings/kivo_sound_levels.h"

namespace {

void putLe(QByteArray* out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit WAV file of `samples` at 1000 Hz (one sample a millisecond),
// with an odd-sized chunk of its own before the samples.
QByteArray wav(const QVector<qint16>& samples, quint16 format = 1, quint16 bits = 16) {
    QByteArray out = "RIFF";
    putLe(&out, 0, 4);
    out += "WAVEfmt ";
    putLe(&out, 16, 4);
    putLe(&out, format, 2);
    putLe(&out, 1, 2);
    putLe(&out, 1000, 4);
    putLe(&out, 2000, 4);
    putLe(&out, 2, 2);
    putLe(&out, bits, 2);
    out += "note";
    putLe(&out, 3, 4);
    out += "abc";
    out += '\0';  // the pad byte of an odd chunk
    out += "data";
    putLe(&out, static_cast<quint32>(samples.size() * 2), 4);
    for (qint16 sample : samples)
        putLe(&out, static_cast<quint16>(sample), 2);
    return out;
}

QString written(const QTemporaryDir& folder, const QByteArray& bytes) {
    static int count = 0;
    const QString path = folder.filePath(QStringLiteral("sound%1.wav").arg(++count));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(SoundLevelsTest, TheSpeakerTestSoundIsAToneAtAThirdOfFullScaleForASecond) {
    KivoSoundLevels levels;
    ASSERT_TRUE(levels.load(QCoreApplication::applicationDirPath() + "/speaker_test.wav"));
    EXPECT_EQ(levels.levelAt(0), 30);
    EXPECT_EQ(levels.levelAt(500), 30);
    EXPECT_EQ(levels.levelAt(1100), 0) << "past its end";
}

TEST(SoundLevelsTest, TheLevelNearAPositionFollowsTheSamples) {
    QTemporaryDir folder;
    // 200 ms of silence, 100 ms at full scale (negative), 200 ms at half.
    QVector<qint16> samples(500, 0);
    for (int i = 200; i < 300; ++i)
        samples[i] = -32768;
    for (int i = 300; i < 500; ++i)
        samples[i] = 16384;
    KivoSoundLevels levels;
    ASSERT_TRUE(levels.load(written(folder, wav(samples))));
    EXPECT_EQ(levels.levelAt(50), 0);
    EXPECT_EQ(levels.levelAt(149), 0) << "more than 50 ms short of the loud part";
    EXPECT_EQ(levels.levelAt(150), 100) << "50 ms short of it";
    EXPECT_EQ(levels.levelAt(250), 100);
    EXPECT_EQ(levels.levelAt(400), 50);
    EXPECT_EQ(levels.levelAt(600), 0);
}

TEST(SoundLevelsTest, AFileThatIsNoPcmWavGivesNoLevels) {
    QTemporaryDir folder;
    const QVector<qint16> loud(100, 20000);
    QByteArray truncated = wav(loud);
    truncated.chop(20);  // the data chunk claims more than the file holds
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"float samples", wav(loud, 3)},
                 {"8-bit samples", wav(loud, 1, 8)},
                 {"cut short", truncated},
                 {"no RIFF", QByteArray("RIFX") + wav(loud).mid(4)},
                 {"no samples", wav(loud).left(wav(loud).indexOf("data"))},
                 {"empty", QByteArray()}};
    for (const auto& c : cases) {
        KivoSoundLevels levels;
        ASSERT_TRUE(levels.load(written(folder, wav(loud))));
        EXPECT_FALSE(levels.load(written(folder, c.bytes))) << c.name;
        EXPECT_EQ(levels.levelAt(50), 0) << c.name << ": the old levels are gone";
    }
    KivoSoundLevels missing;
    EXPECT_FALSE(missing.load(folder.filePath("none.wav")));
}

}  // namespace
