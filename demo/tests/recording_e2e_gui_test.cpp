// Local recording on a demo client end to end: the local services, one
// process of the scripted user as the host, and the recorder the program
// starts from beside it. The host records from the bottom tool bar of a
// meeting room, of a large class after its start and from the screen
// share's floating bar, in simplified Chinese and in English; the notices
// and the stop question show in the language, the file ffprobe reads is
// H.264 video as long as the recording, in the record_files folder, and
// that folder is handed to the desktop's handler at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/lone_host.h"
#include "fixtures/recorder_process.h"
#include "testing/media_probe.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct Case {
    const char* name;
    const char* language;
    const char* roomType;  // the driver's TYPE: 1 meeting room, 5 large class
    const char* where;     // the driver's record button: "toolbar" or "floating"
    int seconds;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A notice as read: without the invisible marks where its lines may break.
QString asRead(QString tip) {
    return tip.remove(QChar(0x200B));
}

// The notices of that key the host was shown.
QStringList tipsOf(const demo_test::ScriptedUser& host, const QString& key) {
    return host.values("record_tip").filter(QRegularExpression("^" + key + ' '));
}

class RecordingEndToEnd : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        std::vector<std::string> extra{GetParam().roomType};
        if (QString::fromLatin1(GetParam().roomType) == "5")
            extra.push_back("start");
        ASSERT_NO_FATAL_FAILURE(m_lone.start(extra, GetParam().language));
    }
    void TearDown() override { m_lone.stop(); }

    bool waitFor(const QString& line) {
        return kivo_testing::waitUntil([&] { return m_lone.host->has(line); }, kDeadlineMs);
    }
    std::string report() const { return m_lone.report(); }
    // The text of the notice with that key; "" before it showed.
    QString tip(const QString& key) const {
        for (const QString& line : m_lone.host->lines()) {
            if (line.startsWith("record_tip " + key + ' '))
                return asRead(line.section(' ', 2));
        }
        return QString();
    }

    demo_test::LoneHost m_lone;
};

TEST_P(RecordingEndToEnd, TheRecordButtonRecordsTheScreenIntoAnH264FileAndOpensItsFolder) {
    const Case& c = GetParam();
    demo_test::ScriptedUser& host = *m_lone.host;
    // The room's member list is in: the room is ready for its controls.
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    if (QString::fromLatin1(c.roomType) == "5") {
        ASSERT_TRUE(waitFor("started")) << report();
    }
    if (QString::fromLatin1(c.where) == "floating") {
        host.process->WriteLine("share_screen");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                            kDeadlineMs))
            << report();
    }

    host.process->WriteLine(std::string("record ") + c.where);
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("record_state") == "1"; }, kDeadlineMs))
        << report();
    QElapsedTimer recording;
    recording.start();
    // The notice that recording began, in the language.
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !tip("start_record").isEmpty(); }, kDeadlineMs))
        << report();
    EXPECT_TRUE(demo_test::inLanguage(tip("start_record"), c.language)) << report();
    // The room window's timer; the room window is hidden while the screen is shared.
    if (QString::fromLatin1(c.where) == "toolbar") {
        EXPECT_EQ(host.lastValue("record_timer"), "1") << report();
    }
    // The button now offers to stop.
    EXPECT_TRUE(kivo_testing::waitUntil([&] {
        return host.lastValue("record_button") != host.value("record_button");
    })) << report();
    // The length of the recording is the point here.
    kivo_testing::spinFor(int(qMax<qint64>(0, c.seconds * 1000 - recording.elapsed())));

    host.process->WriteLine(std::string("stop_record ") + c.where);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("record_question").isEmpty(); },
                                        kDeadlineMs))
        << report();
    const double recordedSeconds = recording.elapsed() / 1000.0;
    EXPECT_TRUE(demo_test::inLanguage(host.value("record_question"), c.language)) << report();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !host.value("record_opened").isEmpty() && !host.value("record_file").isEmpty();
        },
        kDeadlineMs))
        << report();
    EXPECT_EQ(host.lastValue("record_state"), "0");
    EXPECT_EQ(host.lastValue("record_timer"), "0");
    EXPECT_EQ(host.lastValue("record_button"), host.value("record_button"));

    // The file, in the record_files folder under the documents of the host's
    // home, and the end's notice says where it is.
    const QString file = host.value("record_file");
    ASSERT_FALSE(file.isEmpty()) << report();
    const QString ended = tip("record_ended_saved_to_p");
    EXPECT_TRUE(ended.contains(file)) << report();
    EXPECT_TRUE(demo_test::inLanguage(QString(ended).remove(file), c.language)) << report();
    const QFileInfo info(file);
    EXPECT_EQ(info.absolutePath(), host.value("record_opened"));
    EXPECT_EQ(info.dir().dirName(), "record_files");
    EXPECT_TRUE(file.startsWith(m_lone.homePath())) << file.toStdString();
    EXPECT_TRUE(info.fileName().endsWith(".mp4")) << file.toStdString();
    const kivo_testing::ProbedMedia media = kivo_testing::probeMedia(file);
    ASSERT_TRUE(media.read) << media.error.toStdString();
    EXPECT_EQ(media.videoCodec, "h264");
    EXPECT_GT(media.width, 0);
    EXPECT_GE(recordedSeconds, c.seconds);
    EXPECT_NEAR(media.durationSeconds, recordedSeconds, 1.5);
    EXPECT_GE(media.videoFrames, c.seconds * 5);
    // One recording: nothing else was written beside it.
    EXPECT_EQ(info.dir().entryList(QDir::Files).size(), 1);
}

// A recording started on the floating bar, locally in a meeting room and
// on the server in a large class: the notice that it began shows on the bar
// while the room window is hidden, and the room window's timer shows as
// soon as the share ends and the window is back, as for one the bottom tool
// bar started; the bottom tool bar then stops it.
class RecordingFromTheFloatingBar : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordingFromTheFloatingBar, ShowsItsNoticeThenTheRoomsTimerOnceTheShareEnds) {
    demo_test::LoneHost lone;
    std::vector<std::string> extra{GetParam()};
    if (QString::fromLatin1(GetParam()) == "5")
        extra.push_back("start");
    ASSERT_NO_FATAL_FAILURE(lone.start(extra, "en"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    if (extra.size() > 1) {  // a share waits for the class to have begun
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("class begun"); }, kDeadlineMs))
            << lone.report();
    }
    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("record floating");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("record_state") == "1"; }, kDeadlineMs))
        << lone.report();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has(QStringLiteral("record_tip start_record ") + "Recording started"); },
        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("stop_screen");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("screen_sharing") == "0" && host.lastValue("record_timer") == "1";
        },
        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(host.lastValue("record_state"), "1");
    host.process->WriteLine("stop_record toolbar");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("record_state") == "0" && host.lastValue("record_timer") == "0"; },
        kDeadlineMs))
        << lone.report();
    lone.stop();
}

// Two teachers' clients on one desktop, each in a class of its own: the
// second starting a recording leaves the first's running (its recorder is
// no leftover of an earlier run), which ends only at its own stop.
TEST(RecordingBesideAnotherClient, AnotherClientsRecordingStartLeavesTheFirstRecording) {
    demo_test::LoneHost first;
    demo_test::LoneHost second;
    for (demo_test::LoneHost* lone : {&first, &second}) {
        ASSERT_NO_FATAL_FAILURE(lone->start({"1"}, "en"));
        ASSERT_TRUE(lone->waitInRoom()) << lone->report();
    }
    for (demo_test::LoneHost* lone : {&first, &second}) {
        lone->host->process->WriteLine("record toolbar");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return lone->host->lastValue("record_state") == "1"; }, kDeadlineMs))
            << lone->report();
    }
    // The second's check for leftovers ended whatever it chose before its
    // recorder started.
    demo_test::ScriptedUser& host = *first.host;
    EXPECT_GT(demo_test::recorderOf(host.process->pid()), 0) << first.report();
    EXPECT_TRUE(tipsOf(host, "end_record").isEmpty()) << first.report();
    EXPECT_TRUE(tipsOf(host, "record_ended_saved_to_p").isEmpty()) << first.report();
    host.process->WriteLine("stop_record toolbar");
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return !host.value("record_file").isEmpty(); },
                                        kDeadlineMs))
        << first.report();
    first.stop();
    second.stop();
}

INSTANTIATE_TEST_SUITE_P(Rooms, RecordingFromTheFloatingBar, ::testing::Values("1", "5"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param) == "5" ? std::string("large_class")
                                                                            : std::string("meeting_room");
                         });

// On a desktop without a file manager the recording's folder cannot be
// opened: the host is told so, and where the file is, in the language, for
// as long as the path takes to read.
class RecordingWithoutAFileManager : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordingWithoutAFileManager, TheHostIsToldWhereTheFileIs) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({"1"}, GetParam(), {}, {"DEMO_E2E_NO_FILE_MANAGER=1"}));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    host.process->WriteLine("record toolbar");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("record_state") == "1"; }, kDeadlineMs))
        << lone.report();
    host.process->WriteLine("stop_record toolbar");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("record_file").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    const QString file = host.value("record_file");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (const QString& tip : host.values("record_tip")) {
                if (tip.startsWith("record_folder_not_opened_p ") && asRead(tip).contains(file))
                    return true;
            }
            return false;
        },
        kDeadlineMs))
        << file.toStdString() << "\n" << lone.report();
    for (const QString& tip : host.values("record_tip")) {
        if (asRead(tip).contains(file)) {
            EXPECT_TRUE(demo_test::inLanguage(asRead(tip.section(' ', 1)).remove(file), GetParam()))
                << tip.toStdString();
        }
    }
    EXPECT_TRUE(host.value("record_opened").isEmpty()) << lone.report();
    // It stays long enough to read the path, 20 characters a second on top
    // of the room's usual 2 s (at most 15 s), which the start's notice keeps.
    const QStringList told = tipsOf(host, "record_folder_not_opened_p");
    ASSERT_FALSE(told.isEmpty()) << lone.report();
    const int length = told.first().size() - QStringLiteral("record_folder_not_opened_p ").size();
    QStringList times;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            times = host.values("record_tip_ms")
                        .filter(QRegularExpression("^(start_record|record_folder_not_opened_p) "));
            return times.size() == 2;
        },
        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(times.join(", ").toStdString(),
              QStringLiteral("start_record 2000, record_folder_not_opened_p %1")
                  .arg(qMin(15000, 2000 + 50 * length))
                  .toStdString())
        << lone.report();
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, RecordingWithoutAFileManager,
                         ::testing::Values("zh_CN", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// A large class's teacher records on the server (the class controls test).
INSTANTIATE_TEST_SUITE_P(
    Buttons,
    RecordingEndToEnd,
    ::testing::Values(Case{"meeting_toolbar_zh_CN", "zh_CN", "1", "toolbar", 10},
                      Case{"meeting_toolbar_en", "en", "1", "toolbar", 3},
                      Case{"floating_bar_en", "en", "1", "floating", 3},
                      Case{"floating_bar_zh_CN", "zh_CN", "1", "floating", 3}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
