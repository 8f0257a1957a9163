// The chat panels' menus on a demo client end to end, against the local
// services, in simplified Chinese and in English: a right click on the
// message list shows no browser menu; the send box's options menu offers
// the chat control as a checked "allow chat" while chat is allowed, and
// unchecked, with the same text, once the host turned chat off.
#include <gtest/gtest.h>

#include <QString>

#include <string>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

class ChatMenusEndToEnd : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_lone.start({}, GetParam())); }
    void TearDown() override { m_lone.stop(); }
    std::string report() const { return m_lone.report(); }

    demo_test::LoneHost m_lone;
};

TEST_P(ChatMenusEndToEnd,
       NoBrowserMenuOnTheMessagesAndTheChatControlShowsItsStateTheRightWayRound) {
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << report();
    host.process->WriteLine("chat hello");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("hello"); }, kDeadlineMs))
        << report();

    host.process->WriteLine("chat_right_click");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("chat_page_menu").isEmpty(); },
                                        kDeadlineMs))
        << report();
    EXPECT_EQ(host.value("chat_page_menu"), "none") << report();

    // Chat is allowed: the entry is checked.
    host.process->WriteLine("chat_options");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return m_lone.host->values("chat_control").size() == 1; }, kDeadlineMs))
        << report();
    const QString allowed = m_lone.host->values("chat_control").first();
    EXPECT_TRUE(allowed.startsWith("1 ")) << report();
    EXPECT_TRUE(demo_test::inLanguage(allowed.mid(2), GetParam())) << report();

    // Turned off: the same entry, unchecked.
    host.process->WriteLine("chat_control");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.has("chat_control_triggered"); }, kDeadlineMs))
        << report();
    // The room's answer comes back through the services: the menu is opened
    // again until it shows the new state (each opening closes the last).
    for (int opened = 1;
         opened < 20 && !m_lone.host->values("chat_control").last().startsWith("0 "); ++opened) {
        host.process->WriteLine("chat_options");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return m_lone.host->values("chat_control").size() > opened; }, kDeadlineMs))
            << report();
    }
    EXPECT_TRUE(m_lone.host->values("chat_control").last().startsWith("0 ")) << report();
    EXPECT_EQ(m_lone.host->values("chat_control").last().mid(2), allowed.mid(2)) << report();
}

INSTANTIATE_TEST_SUITE_P(Languages, ChatMenusEndToEnd, ::testing::Values("zh_CN", "en"));

}  // namespace
