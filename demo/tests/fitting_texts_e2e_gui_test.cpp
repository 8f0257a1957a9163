// Texts and controls that fit, on a demo client in each of the five
// languages, end to end against the local services: a host in its room reads
// the demo's settings window, every page of the room's settings window, the
// cloud disk's upload menu and every sentence of its tip, the member list
// with its buttons and its control pop-up, the camera menu and the end
// dialog as a person reads them; a host of a large class reads its end
// dialog, and one in the class list the question a new language asks (one
// pixel less of it is a cut), and the class list its user's name. Every
// caption and table cell is whole, its words unbroken and a few words on one
// line, every ticked check box of the pop-up shows a tick, and the pop-up
// has no light corners.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

class FittingTextsEndToEnd : public ::testing::TestWithParam<const char*> {
  protected:
    void start(const std::vector<std::string>& extra) {
        ASSERT_NO_FATAL_FAILURE(m_lone.start(extra, GetParam()));
    }
    void TearDown() override { m_lone.stop(); }

    // Reads `what` and answers its faults, one line each.
    QStringList faultsOf(const QString& what) {
        demo_test::ScriptedUser& host = *m_lone.host;
        host.process->WriteLine("read_texts " + what.toStdString());
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return !host.value("texts_read " + what).isEmpty(); }, kDeadlineMs))
            << what.toStdString() << ": " << m_lone.report();
        QStringList faults;
        for (const QString& fault : host.values("text_fault")) {
            if (fault.startsWith(what + ' '))
                faults << fault;
        }
        return faults;
    }

    demo_test::LoneHost m_lone;
};

TEST_P(FittingTextsEndToEnd, EveryCaptionIsWholeAndEveryTickShows) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    for (const char* what : {"demo_settings", "settings", "upload_menu", "disk_tips",
                             "member_more", "member_panel", "camera_menu", "end_dialog"})
        EXPECT_EQ(faultsOf(what).join('\n').toStdString(), "") << what;
    const QStringList ticks =
        m_lone.host->value("ticks member_more").split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(ticks.size(), 2) << m_lone.report();
    EXPECT_GT(ticks.at(0).toInt(), 0) << "a room allows something from the start";
    EXPECT_EQ(ticks.at(1), ticks.at(0)) << "each ticked box shows its tick";
    EXPECT_EQ(m_lone.host->value("corners member_more"), "0") << "the pop-up's corners are its own";
}

TEST_P(FittingTextsEndToEnd, ALargeClassEndDialogIsWhole) {
    ASSERT_NO_FATAL_FAILURE(start({"5", "start"}));
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return m_lone.host->has("started"); }, kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(faultsOf("end_dialog").join('\n').toStdString(), "");
}

TEST_P(FittingTextsEndToEnd, TheQuestionOfANewLanguageIsWholeAndBreaksBetweenWords) {
    ASSERT_NO_FATAL_FAILURE(start({"1", "stay"}));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return m_lone.host->has("class_list_stay"); }, kDeadlineMs))
        << m_lone.report();
    // Whole to its last pixel, its lines broken between words, few words on
    // one line; one pixel less height is a cut the reading finds.
    EXPECT_EQ(faultsOf("language_dialog").join('\n').toStdString(), "");
    EXPECT_EQ(m_lone.host->value("cut_probe language_dialog"), "1") << m_lone.report();
}

// The class list names its user in its top bar: "Teacher 5" whole, the
// bar has room for it.
TEST_P(FittingTextsEndToEnd, TheClassListShowsItsUsersNameWhole) {
    ASSERT_NO_FATAL_FAILURE(start({"1", "stay", "name:Teacher 5"}));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return m_lone.host->has("class_list_stay"); }, kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(faultsOf("class_list").join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         FittingTextsEndToEnd,
                         ::testing::Values("zh_CN", "zh_TW", "en", "ja", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
