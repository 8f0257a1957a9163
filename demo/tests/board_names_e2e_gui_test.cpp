// Blank whiteboards told apart, end to end on one demo client and the local
// services, in Chinese, Japanese and English: the host opens two blank boards
// through the share menu, and the list of open shares names them by the
// order they were opened in (the board, then board 2), newest first; the
// list closes with the menu it opened from once one is picked.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct Language {
    const char* name;
    const char* rows;  // the list's rows, newest first
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class BoardNamesEndToEnd : public ::testing::TestWithParam<Language> {
  protected:
    void TearDown() override { m_lone.stop(); }
    demo_test::LoneHost m_lone;
};

// Of the open shares' "<type> <title>" rows, those of that type.
int countOf(const QString& shares, const QString& type) {
    int count = 0;
    for (const QString& row : shares.split('|'))
        count += row.startsWith(type + ' ') ? 1 : 0;
    return count;
}

TEST_P(BoardNamesEndToEnd, TwoBlankBoardsAreNumberedInTheOrderTheyWereOpened) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, GetParam().name));
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    demo_test::ScriptedUser& host = *m_lone.host;

    host.process->WriteLine("share_whiteboard");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return countOf(host.lastValue("open_shares"), "1") == 1; }, kDeadlineMs))
        << m_lone.report();
    host.process->WriteLine("share_whiteboard");
    host.process->WriteLine("board_question open");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return countOf(host.lastValue("open_shares"), "1") == 2; }, kDeadlineMs))
        << m_lone.report();

    host.process->WriteLine("switch_share 1");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("share_switched 1"); }, kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(host.lastValue("sharings_rows"), GetParam().rows) << m_lone.report();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QStringList seen = host.lines();
            return seen.lastIndexOf("menus_shown 0") > seen.lastIndexOf("share_switched 1");
        },
        kDeadlineMs))
        << m_lone.report();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         BoardNamesEndToEnd,
                         ::testing::Values(Language{"zh_CN", "白板 2|白板"},
                                           Language{"ja", "ホワイトボード 2|ホワイトボード"},
                                           Language{"en", "Whiteboard 2|Whiteboard"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
