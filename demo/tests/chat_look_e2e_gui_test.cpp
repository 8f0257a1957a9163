// The docked chat lines over a demo client's room: each line and its
// sender's name read over white, bright blue and cyan video (a dark backing
// under it), the list shows only whole lines once it scrolls, and none is
// drawn over a tile's name label, in a window narrow enough that the host's
// label lies under the list. In simplified Chinese and in English.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Enough lines to fill the list to its bottom, the host's own on the right.
constexpr int kLines = 9;
// Longer than the least time the chat service leaves between two lines.
constexpr qint64 kSendIntervalMs = 600;
constexpr int kNarrowWindow = 440;
// The least contrast of body text (WCAG AA).
constexpr double kReadable = 4.5;

class ChatLookEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ChatLookEndToEnd, LinesReadOnWhiteAndLeaveTheNameLabelsClear) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, GetParam()));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    // One at a time: the chat service refuses a line sent within half a
    // second of the last (with a room tip), so each waits that long; a
    // refused one is sent again on its tip.
    QElapsedTimer sinceSend;
    for (int i = 1; i <= kLines; ++i) {
        const QString text =
            QStringLiteral("line %1 of a chat that fills the list to its bottom edge").arg(i);
        const auto shown = [&] { return host.lastValue("chat_lines").contains('"' + text + '"'); };
        for (int attempt = 0; attempt < 5 && !shown(); ++attempt) {
            if (sinceSend.isValid())
                kivo_testing::waitUntil([&] { return sinceSend.elapsed() >= kSendIntervalMs; },
                                        kivo_testing::kStepDeadlineMs);
            const int tips = host.values("room_tip").size();
            sinceSend.start();
            host.process->WriteLine("chat " + text.toStdString());
            kivo_testing::waitUntil([&] { return shown() || host.values("room_tip").size() > tips; },
                                    kivo_testing::kStepDeadlineMs);
        }
        ASSERT_TRUE(shown()) << lone.report();
    }
    host.process->WriteLine("chat_look " + std::to_string(kNarrowWindow));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("chat_labels_clear").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_GE(host.value("chat_contrast").toDouble(), kReadable) << lone.report();
    EXPECT_GE(host.value("chat_name_contrast").toDouble(), kReadable) << lone.report();
    EXPECT_EQ(host.value("chat_cut_lines").toStdString(), "0") << lone.report();
    const QStringList labels = host.value("chat_labels_clear").split(' ');
    ASSERT_EQ(labels.size(), 2);
    EXPECT_GE(labels[1].toInt(), 1) << "a name label lies under the list: " << lone.report();
    EXPECT_EQ(labels[0].toStdString(), "1") << lone.report();
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, ChatLookEndToEnd, ::testing::Values("zh_CN", "en"));

}  // namespace
