// The meeting room's member list on a demo client end to end, against the
// local services, in simplified Chinese and in English: a row's name starts
// well in from the panel's edge, where the bar over a hovered row shows it
// (22 pixels in), and the icon beside the member count explains the lock
// instead of repeating the lock button's caption.
#include <gtest/gtest.h>

#include <QString>

#include <string>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The hover bar's name: its layout's 22-pixel margin and the line edit's
// own text margin.
constexpr int kHoverNameLeftMin = 20;
constexpr int kHoverNameLeftMax = 28;

class MemberListEndToEnd : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_lone.start({}, GetParam())); }
    void TearDown() override { m_lone.stop(); }
    std::string report() const { return m_lone.report(); }

    demo_test::LoneHost m_lone;
};

TEST_P(MemberListEndToEnd, NamesStartWhereTheHoverBarShowsThemAndTheLockIconExplainsTheLock) {
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("member_name_left").isEmpty(); },
                                        kDeadlineMs))
        << report();
    const int left = host.value("member_name_left").toInt();
    EXPECT_GE(left, kHoverNameLeftMin) << report();
    EXPECT_LE(left, kHoverNameLeftMax) << report();

    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !host.value("member_lock").isEmpty(); }, kDeadlineMs))
        << report();
    const QString lock = host.value("member_lock");
    const QString button = lock.section(" | ", 0, 0);
    const QString tip = lock.section(" | ", 1);
    ASSERT_FALSE(tip.isEmpty()) << report();
    EXPECT_NE(tip, button) << report();
    EXPECT_TRUE(demo_test::inLanguage(tip, GetParam())) << report();
    EXPECT_TRUE(demo_test::inLanguage(button, GetParam())) << report();
}

INSTANTIATE_TEST_SUITE_P(Languages, MemberListEndToEnd, ::testing::Values("zh_CN", "en"));

}  // namespace
