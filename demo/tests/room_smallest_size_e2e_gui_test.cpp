// Two demo clients, teacher and student, at the room window's smallest size
// (880 x 540) on a desktop with a window manager, in a small and a large
// class, in simplified Chinese and in English: every caption of the bottom
// bar is whole, the chat box narrows to the room they leave it and gives way
// only where that is less than its hint needs, and each tile's name keeps
// clear of its microphone; over a shared board or deck the share's close
// button and the canvas tools lie clear of each other and of the member
// panel.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <tuple>
#include <vector>

#include "fixtures/class_files.h"
#include "fixtures/two_clients.h"
#include "fixtures/whiteboard_share.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// The user's next "<key> ..." line after `command`, split at its blanks.
QStringList ask(demo_test::ScriptedUser& user, const std::string& command, const QString& key) {
    const int before = user.values(key).size();
    user.process->WriteLine(command);
    if (!kivo_testing::waitUntil([&] { return user.values(key).size() > before; }, kDeadlineMs))
        return {};
    return user.values(key).last().split(' ');
}

bool showsTheSharedBoard(demo_test::ScriptedUser& user) {
    const QString shown = user.lastValue("courseware");
    return user.has("class begun") && !shown.isEmpty() && shown != "none";
}

// The language, and whether a large class.
class RoomSmallestSizeEndToEnd : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

// In the grid of tiles and over a shared whiteboard: every caption whole
// (none shortened), the chat box clear of the buttons, as wide as the room
// they leave it and no narrower than its least width, every name clear of
// its tile's microphone.
TEST_P(RoomSmallestSizeEndToEnd, TheChatBoxNarrowsBesideWholeCaptions) {
    const char* language = std::get<0>(GetParam());
    const bool large = std::get<1>(GetParam());
    const std::string name = std::string(large ? "large_" : "small_") + language;
    demo_test::TwoClients clients(
        {std::string("DEMO_E2E_LANGUAGE=") + language}, {},
        large ? std::vector<std::string>{"5", "start"} : std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    // Where the chat box missed its room by a few pixels: a small class in
    // Chinese, and over the board in English (the right bar is shorter there).
    const auto mustShow = [&](const std::string& where) {
        return !large && (std::string(language) == "zh_CN" || where == "board");
    };
    const auto look = [&](const char* where) {
        for (demo_test::ScriptedUser* user : {&clients.host(), &clients.student()}) {
            SCOPED_TRACE(testing::Message()
                         << where << " " << (user == &clients.host() ? "teacher" : "student"));
            ASSERT_EQ(ask(*user, "room_size 880 540", "room_size").join(' ').toStdString(),
                      "880x540")
                << clients.both();
            const QStringList bar = ask(*user, "bottom_bar", "bottom_bar");
            ASSERT_GE(bar.size(), 6) << clients.both();
            const std::string line = bar.join(' ').toStdString();
            const int width = bar[1].toInt();
            const int least = bar[2].toInt();
            const int room = bar[3].toInt();
            EXPECT_EQ(bar.mid(4).join(' ').toStdString(), "0 -") << "every caption whole";
            EXPECT_GT(least, 0) << "the chat box has a least width: " << line;
            // It gives way only where even its least width has no room.
            EXPECT_EQ(bar[0] == "1", room >= least) << line;
            if (bar[0] == "1") {
                EXPECT_GE(width, least) << line;
                EXPECT_LE(width, room) << line;
            }
            if (mustShow(where)) {
                EXPECT_EQ(bar[0].toStdString(), "1") << "the chat box shows: " << line;
            }
            const QStringList names = ask(*user, "tile_look 880 540", "tile_names_clear");
            EXPECT_EQ(names.value(0).toStdString(), "1") << names.join(' ').toStdString();
            user->process->WriteLine("save smallest_" + name + "_" + where);
        }
    };
    if (large) {
        for (demo_test::ScriptedUser* user : {&clients.host(), &clients.student()})
            ASSERT_TRUE(
                kivo_testing::waitUntil([&] { return showsTheSharedBoard(*user); }, kDeadlineMs))
                << clients.both();
    } else {
        ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
        look("grid");
        ASSERT_TRUE(demo_test::shareWhiteboard(clients.host())) << clients.both();
    }
    look("board");
    clients.stop();
}

class SmallestSizeShareEndToEnd : public ::testing::TestWithParam<const char*> {};

// The teacher at 880 x 540 shares a whiteboard, then a deck from the cloud
// disk: the share's close button stands beside the canvas tool column, never
// on its first tool, and the member panel opened beside the share leaves the
// close button and every tool clear of it.
TEST_P(SmallestSizeShareEndToEnd, TheCloseButtonTheCanvasToolsAndTheMemberPanelLieClearOfEachOther) {
    const std::string language = GetParam();
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=" + language});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
    demo_test::ScriptedUser& host = clients.host();
    ASSERT_EQ(ask(host, "room_size 880 540", "room_size").join(' ').toStdString(), "880x540")
        << clients.both();
    ASSERT_TRUE(demo_test::shareWhiteboard(host)) << clients.both();
    QStringList controls;
    const auto clear = [&] {
        controls = ask(host, "share_controls", "share_controls");
        return controls.value(0).toInt() > 0 && controls.mid(1).join(' ') == "0 -";
    };
    EXPECT_TRUE(kivo_testing::waitUntil(clear, kDeadlineMs)) << controls.join(' ').toStdString();
    host.process->WriteLine("save smallest_board_" + language);
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; },
                                        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(clear, kDeadlineMs))
        << "beside the member panel: " << controls.join(' ').toStdString();
    host.process->WriteLine("save smallest_board_members_" + language);

    QTemporaryDir folder;
    const QString deck = demo_test::writeDeck(folder);
    ASSERT_FALSE(deck.isEmpty());
    host.process->WriteLine("cloud_disk_upload " + deck.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("document_colour") == "green"; }, kDeadlineMs))
        << clients.both();
    host.process->WriteLine("save smallest_deck_" + language);
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; },
                                        kDeadlineMs))
        << clients.both();
    const auto panelClear = [&] {
        controls = ask(host, "share_controls", "share_controls");
        return controls.mid(1).join(' ') == "0 -";
    };
    EXPECT_TRUE(kivo_testing::waitUntil(panelClear, kDeadlineMs))
        << "a deck beside the member panel: " << controls.join(' ').toStdString();
    host.process->WriteLine("save smallest_deck_members_" + language);
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, SmallestSizeShareEndToEnd, ::testing::Values("zh_CN", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Classes,
                         RoomSmallestSizeEndToEnd,
                         ::testing::Combine(::testing::Values("zh_CN", "en"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                             return std::string(std::get<1>(info.param) ? "large_" : "small_") +
                                    std::get<0>(info.param);
                         });

}  // namespace
