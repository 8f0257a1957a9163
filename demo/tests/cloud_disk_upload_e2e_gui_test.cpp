// A PDF uploaded from the host's cloud-disk window, end to end, in
// simplified Chinese and in English: the host opens the window from the
// share menu, picks the file through the upload button's item for ordinary
// files and its file dialog; the local services' document service stores,
// converts and serves it, the row finishes its upload and, clicked, opens the
// deck in the sharing area, where both windows paint its green first page;
// in a large class, a student who hears of the deck late leaves the
// teacher on the page it turned to.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

#include "docsview/tests/shared/generated_pdf.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct Language {
    const char* name;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class CloudDiskUploadEndToEnd : public ::testing::TestWithParam<Language> {};

// A deck of one filled page a colour, as the folder's "deck.pdf".
void writeDeck(const QTemporaryDir& folder, const std::vector<docs_testing::PageColour>& colours) {
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("deck.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(docs_testing::FilledPagesPdf(colours)));
}

TEST_P(CloudDiskUploadEndToEnd, AnUploadedPdfOpensInTheSharingAreaOfBothClients) {
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(writeDeck(folder, {{0, 0.6, 0}, {0.8, 0, 0}, {0, 0, 0.8}}));
    const QString deck = folder.filePath("deck.pdf");
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam().name});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };

    host.process->WriteLine("cloud_disk_upload " + deck.toStdString());
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.has("cloud_disk_uploading"); }, kDeadlineMs))
        << both();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("cloud_disk_uploaded") || host.has("cloud_disk_upload_failed"); },
        kDeadlineMs))
        << both();
    ASSERT_FALSE(host.has("cloud_disk_upload_failed")) << both();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("cloud_disk_opened"); }, kDeadlineMs))
        << both();

    for (demo_test::ScriptedUser* user : {&host, &student}) {
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return user->lastValue("document_colour") == "green"; }, kDeadlineMs))
            << both();
        EXPECT_EQ(user->lastValue("share_mode"), "2") << both();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return user->lastValue("page_tools").endsWith("/3"); }, kDeadlineMs))
            << both();
    }
    clients.stop();
}

// In a large class the teacher opens a deck and turns to its second page at
// once, mostly before the student has heard of the share (a large class
// tells shares by its heartbeats, every 3 s). The student's view, made then,
// takes its window's size: the bars that moves are no one's scroll, so the
// teacher stays on page 2 and the student shows page 2 too.
TEST(LargeClassDeckEndToEnd, AStudentWhoHearsOfTheDeckAfterThePageTurnLeavesTheTeacherOnIt) {
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(writeDeck(folder, {{0, 0.6, 0}, {0.8, 0, 0}, {0, 0, 0.8}}));
    const QString deck = folder.filePath("deck.pdf");
    demo_test::TwoClients clients({}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    host.process->WriteLine("cloud_disk_upload " + deck.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("cloud_disk_opened") && host.lastValue("page_tools") == "1/3"; },
        kDeadlineMs))
        << both();
    host.process->WriteLine("page_next");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("page_tools") == "2/3"; }, kDeadlineMs))
        << both();
    const int turned = host.values("page_tools").size();

    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lastValue("page_tools").endsWith("/3"); }, kDeadlineMs))
        << both();
    // A line from the student: what its view sent before has come too.
    student.process->WriteLine("chat settled");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("settled"); }, kDeadlineMs))
        << both();
    EXPECT_EQ(host.values("page_tools").size(), turned) << both();
    EXPECT_EQ(host.lastValue("page_tools"), "2/3") << both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lastValue("page_tools") == "2/3"; }, kDeadlineMs))
        << both();
    clients.stop();
}

// The share tool clicked while a student shares its screen opens no menu
// (the room tells why); asked again once that share ended, the upload
// starts at a new click on the tool, as a person clicks it again.
TEST(CloudDiskUploadRetry, AnUploadAskedAgainAfterTheShareMenuWasRefusedOpensTheMenuAnew) {
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(writeDeck(folder, {{0, 0.6, 0}}));
    const std::string deck = folder.filePath("deck.pdf").toStdString();
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=zh_CN"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };

    student.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lastValue("screen_sharing") == "1" && host.lastValue("share_mode") == "2"; },
        kDeadlineMs))
        << both();
    const int tips = host.values("room_tip").size();
    host.process->WriteLine("cloud_disk_upload " + deck);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.values("room_tip").size() > tips; },
                                        kDeadlineMs))
        << both();
    EXPECT_FALSE(host.has("cloud_disk_uploading")) << both();

    student.process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lastValue("screen_sharing") == "0" && host.lastValue("share_mode") == "1"; },
        kDeadlineMs))
        << both();
    host.process->WriteLine("cloud_disk_upload " + deck);
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return host.has("cloud_disk_uploading"); }, kDeadlineMs))
        << both();
    clients.stop();
}

// A finished upload is news, not a failure: its line is written at the
// information level, where nobody reading the errors looks for it.
TEST(CloudDiskUploadLog, AFinishedUploadIsLoggedAtTheInformationLevel) {
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(writeDeck(folder, {{0, 0.6, 0}}));
    const QString deck = folder.filePath("deck.pdf");
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("log_level upload success");
    host.process->WriteLine("cloud_disk_upload " + deck.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("cloud_disk_uploaded") || host.has("cloud_disk_upload_failed"); },
        kDeadlineMs))
        << clients.both();
    ASSERT_FALSE(host.has("cloud_disk_upload_failed")) << clients.both();
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !host.value("log_level").isEmpty(); }, kDeadlineMs))
        << clients.both();
    EXPECT_EQ(host.value("log_level").toStdString(), "notice") << clients.both();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         CloudDiskUploadEndToEnd,
                         ::testing::Values(Language{"zh_CN"}, Language{"en"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
