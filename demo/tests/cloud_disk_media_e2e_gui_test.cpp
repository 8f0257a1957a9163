// A media file of the host's cloud disk played to the student, end to end,
// in simplified Chinese and in English: the local services hold the test's
// MP4 (a red second, then a blue one) on every user's disk and serve it over
// their HTTPS; two processes of the scripted user as in the two-client test.
// The host opens the cloud-disk window from the share menu and clicks the
// file's row, closes the window and starts the file; the host's engine plays the file into the room and the
// student's sharing area paints red, then blue. A file renamed on the disk
// is shared under its new name.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include "common/wordings/kivo_wordings.h"
#include "fixtures/lone_host.h"
#include "fixtures/two_clients.h"
#include "testing/media_fixtures.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr char kMediaName[] = "red_blue.mp4";

struct Language {
    const char* name;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class CloudDiskMediaEndToEnd : public ::testing::TestWithParam<Language> {};

TEST_P(CloudDiskMediaEndToEnd, TheHostOpensTheMp4RowAndTheStudentSeesItRedThenBlue) {
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    const std::string mp4 = media.filePath(kMediaName).toStdString();
    ASSERT_TRUE(kivo::testing::WriteMp4(mp4, kivo::testing::Mp4Fixture()));
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam().name},
                                  {"--media", mp4});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.has("paints " + clients.hostUid()); }, kDeadlineMs))
        << both();
    EXPECT_FALSE(student.has("media_colour red")) << "nothing is shared yet";

    host.process->WriteLine(std::string("cloud_disk ") + kMediaName);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("cloud_disk_opened"); },
                                        kDeadlineMs))
        << both();
    EXPECT_FALSE(host.value("cloud_disk_shown").isEmpty());
    // The share waits for its sharer to start the file.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("media_play_clicked"); },
                                        kDeadlineMs))
        << both();

    // Red first, then blue: the file plays in order, not a still picture.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("media_colour blue"); },
                                        kDeadlineMs))
        << both();
    const QStringList seen = student.lines();
    const int red = seen.indexOf("media_colour red");
    ASSERT_GE(red, 0) << both();
    EXPECT_LT(red, seen.indexOf("media_colour blue")) << both();
    EXPECT_EQ(student.lastValue("share_mode"), "2") << both();
    clients.stop();
}

// The host's own media file, shared from its cloud disk on one client.
class CloudDiskMediaNamesEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startInRoom({})); }
    void TearDown() override { m_lone.stop(); }

    // `roomArgs`: the driver's room type and steps.
    void startInRoom(const std::vector<std::string>& roomArgs, const char* language = "zh_CN") {
        ASSERT_TRUE(m_media.isValid());
        const std::string mp4 = m_media.filePath(kMediaName).toStdString();
        ASSERT_TRUE(kivo::testing::WriteMp4(mp4, kivo::testing::Mp4Fixture()));
        ASSERT_NO_FATAL_FAILURE(m_lone.start(roomArgs, language, {"--media", mp4}));
        ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    }

    demo_test::ScriptedUser& host() { return *m_lone.host; }

    QTemporaryDir m_media;
    demo_test::LoneHost m_lone;
};

// A file renamed on the disk is shared under its name there, not the one it
// was uploaded under (which its address keeps): in the share's title and in
// the list of open shares.
TEST_F(CloudDiskMediaNamesEndToEnd, ARenamedFileIsSharedUnderItsNewName) {
    host().process->WriteLine(std::string("disk_rename ") + kMediaName + "|intro clip");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().lastValue("disk_rows").split('|').contains("intro clip.mp4"); },
        kDeadlineMs))
        << m_lone.report();

    host().process->WriteLine("cloud_disk_unplayed intro clip.mp4");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().lastValue("open_shares") == "3 intro clip.mp4"; },
        kDeadlineMs))
        << m_lone.report();
    host().process->WriteLine("switch_share 0");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("share_switched 0"); },
                                        kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(host().lastValue("sharings_rows"), "intro clip.mp4") << m_lone.report();
    // The choice closes the list and the menu it opened from.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QStringList seen = host().lines();
            return seen.lastIndexOf("menus_shown 0") > seen.lastIndexOf("share_switched 0");
        },
        kDeadlineMs))
        << m_lone.report();
    for (const QString& shares : host().values("open_shares"))
        EXPECT_FALSE(shares.contains(kMediaName)) << m_lone.report();
}

// The teacher of a large class that has not begun opens a media file of the
// disk: the window says why nothing plays; once the class has begun the
// same click shares it.
class CloudDiskMediaBeforeTheClassEndToEnd : public CloudDiskMediaNamesEndToEnd,
                                             public ::testing::WithParamInterface<Language> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startInRoom({"5"}, GetParam().name)); }
};

TEST_P(CloudDiskMediaBeforeTheClassEndToEnd, AFileOpenedBeforeTheStartSaysWhyAndOpensOnceBegun) {
    // The class's board shows before its start, as a person sees it.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host().has("class not_begun") && host().has("page_tools 1/5"); },
        kDeadlineMs))
        << m_lone.report();
    host().process->WriteLine(std::string("cloud_disk_unplayed ") + kMediaName);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host().value("disk_tip").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    const QString told = host().value("disk_tip");
    EXPECT_TRUE(demo_test::inLanguage(told, GetParam().name)) << told.toStdString();
    if (QString(GetParam().name) == "zh_CN") {
        EXPECT_EQ(told, KivoWordings::m_large_room_tips_share_failed);
    }
    host().process->WriteLine("save refused_before_start");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host().value("shot").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    for (const QString& shares : host().values("open_shares"))
        EXPECT_FALSE(shares.contains(kMediaName)) << m_lone.report();

    host().process->WriteLine("start");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().has("started"); }, kDeadlineMs))
        << m_lone.report();
    host().process->WriteLine(std::string("cloud_disk_unplayed ") + kMediaName);
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host().lastValue("open_shares").contains(QString("3 ") + kMediaName); },
        kDeadlineMs))
        << m_lone.report();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         CloudDiskMediaBeforeTheClassEndToEnd,
                         ::testing::Values(Language{"zh_CN"}, Language{"en"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Languages,
                         CloudDiskMediaEndToEnd,
                         ::testing::Values(Language{"zh_CN"}, Language{"en"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
