// The docked chat lines over a demo client's room: each line and its
// sender's name read over white, bright blue and cyan video (a dark backing
// under it), the list shows only whole lines once it scrolls, and none is
// drawn over a tile's name label, in a window narrow enough that the host's
// label lies under the list, in simplified Chinese and in English; nor over
// a tile's label or button in a grid of two, or over a shared page that
// leaves them room (one under most of the list is read through); and each
// line fades once it has shown a while.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>

#include "fixtures/lone_host.h"
#include "fixtures/two_clients.h"
#include "fixtures/whiteboard_share.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Enough lines to fill the list to its bottom, the host's own among them.
constexpr int kLines = 9;
// Longer than the least time the chat service leaves between two lines.
constexpr qint64 kSendIntervalMs = 600;
constexpr int kNarrowWindow = 440;
// Wide enough for two tiles side by side.
constexpr int kGridWindow = 960;
// The least contrast of body text (WCAG AA).
constexpr double kReadable = 4.5;
// The least a line shows before it fades, as seen by a test that may see
// it late.
constexpr qint64 kLeastShownMs = 10000;

// Sends `count` lines from `user`, one at a time: the chat service refuses
// a line sent within half a second of the last (with a room tip), so each
// waits that long; a refused one is sent again on its tip. Fatal when a line
// never shows.
void sendLines(demo_test::ScriptedUser& user, const QString& from, int count) {
    QElapsedTimer sinceSend;
    for (int i = 1; i <= count; ++i) {
        const QString text =
            QStringLiteral("line %1 of a chat from %2 that fills the list").arg(i).arg(from);
        const auto shown = [&] { return user.lastValue("chat_lines").contains('"' + text + '"'); };
        for (int attempt = 0; attempt < 5 && !shown(); ++attempt) {
            if (sinceSend.isValid())
                kivo_testing::waitUntil([&] { return sinceSend.elapsed() >= kSendIntervalMs; },
                                        kivo_testing::kStepDeadlineMs);
            const int tips = user.values("room_tip").size();
            sinceSend.start();
            user.process->WriteLine("chat " + text.toStdString());
            kivo_testing::waitUntil([&] { return shown() || user.values("room_tip").size() > tips; },
                                    kivo_testing::kStepDeadlineMs);
        }
        ASSERT_TRUE(shown()) << user.report().toStdString();
    }
}

// The next "chat_areas_clear" line after a "chat_look <width>", as
// {clear, labels, buttons, pages}.
QStringList lookAtAreas(demo_test::ScriptedUser& user, int width) {
    const int before = user.values("chat_areas_clear").size();
    user.process->WriteLine("chat_look " + std::to_string(width));
    if (!kivo_testing::waitUntil([&] { return user.values("chat_areas_clear").size() > before; },
                                 kDeadlineMs))
        return {};
    return user.values("chat_areas_clear").last().split(' ');
}

class ChatLookEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ChatLookEndToEnd, LinesReadOnWhiteAndLeaveTheNameLabelsClear) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, GetParam()));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    ASSERT_NO_FATAL_FAILURE(sendLines(host, "the host", kLines));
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

// Two members' lines over the grid of their tiles, then over the strip above
// a shared whiteboard page: none lies over a tile's name label or button, or
// over a page that leaves them room, wherever these stand under the list.
TEST(ChatLookEndToEnd, LinesLeaveTheTilesAndASharedPageClearInTheGridAndTheStrip) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    ASSERT_NO_FATAL_FAILURE(sendLines(clients.student(), "the student", kLines / 2));
    ASSERT_NO_FATAL_FAILURE(sendLines(host, "the host", kLines / 2));

    for (const int width : {kNarrowWindow, kGridWindow}) {
        SCOPED_TRACE(width);
        const QStringList grid = lookAtAreas(host, width);
        ASSERT_EQ(grid.size(), 4) << clients.both();
        EXPECT_EQ(grid[0].toStdString(), "1") << clients.both();
    }

    ASSERT_TRUE(demo_test::shareWhiteboard(host)) << clients.both();
    // Fresh lines: those of before may have had their time.
    ASSERT_NO_FATAL_FAILURE(sendLines(host, "the host over the page", kLines / 2));
    const QStringList strip = lookAtAreas(host, kGridWindow);
    ASSERT_EQ(strip.size(), 4) << clients.both();
    EXPECT_GE(strip[3].toInt(), 1) << "the shared page lies under the list: " << clients.both();
    EXPECT_EQ(strip[0].toStdString(), "1") << clients.both();
    clients.stop();
}

// Each docked line fades once it has shown a while, as every notice over
// the room does, the sender's own as another member's: none stays over the
// tiles. The page keeps them (the pop-up reads the whole chat).
TEST(ChatLookEndToEnd, EveryLineFadesAfterItsTimeTheSendersOwnAsAnyOther) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    const QString others = QStringLiteral("a line from the student");
    const QString own = QStringLiteral("the host's own line");
    clients.student().process->WriteLine("chat " + others.toStdString());
    host.process->WriteLine("chat " + own.toStdString());
    const auto shows = [&](const QString& text) {
        return host.lastValue("chat_shown").contains('"' + text + '"');
    };
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shows(others) && shows(own); }, kDeadlineMs))
        << clients.both();
    QElapsedTimer shown;
    shown.start();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return !shows(others) && !shows(own); },
                                        kDeadlineMs))
        << "shown: " << host.lastValue("chat_shown").toStdString();
    EXPECT_GE(shown.elapsed(), kLeastShownMs) << "time to read them first";
    for (const QString& text : {others, own})
        EXPECT_TRUE(host.lastValue("chat_lines").contains('"' + text + '"'))
            << host.lastValue("chat_lines").toStdString();
    clients.stop();
}

// The name labels of two members' tiles and the icons beside them, in the
// grid of a wide and of a narrow window and in the small tiles of the strip
// above a shared whiteboard: no icon lies over a name, no name past its tile.
TEST(TileLookEndToEnd, NamesAndIconsKeepTheirPlacesInEveryTileSize) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
    const auto look = [&](int width) {
        const int before = host.values("tile_names_clear").size();
        host.process->WriteLine("tile_look " + std::to_string(width));
        if (!kivo_testing::waitUntil(
                [&] { return host.values("tile_names_clear").size() > before; }, kDeadlineMs))
            return QStringList();
        return host.values("tile_names_clear").last().split(' ');
    };
    for (const int width : {kGridWindow, kNarrowWindow}) {
        SCOPED_TRACE(width);
        const QStringList grid = look(width);
        ASSERT_GE(grid.size(), 2) << clients.both();
        EXPECT_EQ(grid[0].toStdString(), "1") << clients.both();
        EXPECT_EQ(grid[1].toStdString(), "2") << clients.both();
    }
    ASSERT_TRUE(demo_test::shareWhiteboard(host)) << clients.both();
    for (const int width : {kGridWindow, kNarrowWindow}) {
        SCOPED_TRACE(width);
        const QStringList strip = look(width);
        ASSERT_GE(strip.size(), 2) << clients.both();
        EXPECT_EQ(strip[0].toStdString(), "1") << clients.both();
        EXPECT_EQ(strip[1].toStdString(), "2") << clients.both();
    }
    clients.stop();
}

}  // namespace
