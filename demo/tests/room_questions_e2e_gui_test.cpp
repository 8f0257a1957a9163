// A question the teacher asks waits behind a notice the room put up first,
// end to end on a lone host on an X screen of this program's own, under a
// window manager (openbox): the teacher records, shares a window of another
// program, and that window closes, so the room says that the share ended
// (a dialog with 确定). With the notice still up the teacher stops the
// recording: the scripted user answers its own question, 「确定要停止录制吗？」,
// once the person has answered the notice, never the notice in its place.
// The same for the whole screen's share, started again with the notice up:
// its stop answers 「确定要停止共享屏幕吗？」 and leaves the notice to the person.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "fixtures/window_manager.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

class RoomQuestionsEndToEnd : public demo_test::LoneHostUnderWindowManager {
protected:
    // The notice the room puts up when a shared window closes.
    const QString m_notice = QStringLiteral("message_dialog ") +
                             QString::fromUtf8("你共享的窗口已关闭，共享已结束");

    // Another program's window, shared, then closed: the share ends and
    // the notice is up.
    void shareAWindowThatThenCloses() {
        demo_test::ScriptedUser& host = *m_lone.host;
        std::unique_ptr<QWidget> other =
            demo_test::showOtherWindow(QStringLiteral("notes"), QRect(900, 500, 400, 300));
        ASSERT_TRUE(other);
        host.process->WriteLine("share_screen window");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("screen_picked"); },
                                            kDeadlineMs))
            << m_lone.report();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.lastValue("screen_sharing") == "1"; }, kDeadlineMs))
            << m_lone.report();
        other.reset();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.lastValue("screen_sharing") == "0" && host.has(m_notice); },
            kDeadlineMs))
            << m_lone.report();
    }
};

TEST_F(RoomQuestionsEndToEnd, TheRecordingsStopAnswersItsOwnQuestionNotTheNoticeBeforeIt) {
    // The capture takes the real screen and its windows.
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN", {}, {"DEMO_E2E_DESKTOP_WALK=1"}));
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    host.process->WriteLine("record toolbar");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("record_state") == "1"; }, kDeadlineMs))
        << m_lone.report();

    ASSERT_NO_FATAL_FAILURE(shareAWindowThatThenCloses());

    // The stop's question waits behind the notice: the scripted user says
    // so and answers nothing in its place.
    host.process->WriteLine("stop_record toolbar");
    const QString behind = QStringLiteral("record_question_behind ") + m_notice.section(' ', 1);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has(behind) || !host.values("record_question").isEmpty(); },
        kDeadlineMs))
        << m_lone.report();
    EXPECT_TRUE(host.values("record_question").isEmpty()) << m_lone.report();
    // The person answers the notice; the question shows and is answered.
    host.process->WriteLine("confirm");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("record_state") == "0"; },
                                        kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(host.values("record_question"),
              QStringList{QString::fromUtf8("确定要停止录制吗？")})
        << m_lone.report();
}

TEST_F(RoomQuestionsEndToEnd, TheScreenSharesStopAnswersItsOwnQuestionNotTheNoticeBesideIt) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN", {}, {"DEMO_E2E_DESKTOP_WALK=1"}));
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    ASSERT_NO_FATAL_FAILURE(shareAWindowThatThenCloses());

    // With the notice still up, the whole screen is shared and its share
    // stopped: the stop's own dialog is answered, the notice stays.
    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << m_lone.report();
    host.process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("screen_stop_confirmed") && host.lastValue("screen_sharing") == "0"; },
        kDeadlineMs))
        << m_lone.report();
    host.process->WriteLine("windows");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.values("windows").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    QStringList shown;
    for (const QString& window : host.values("windows").last().split('|'))
        shown << window.section(' ', 0, 0);
    EXPECT_EQ(shown, (QStringList{"message_dialog", "sorvel::global::ui::TMainWindow"}))
        << m_lone.report();
}

}  // namespace
