// A screen share between two demo clients end to end, in simplified Chinese
// and in English: the local services and two processes of the scripted
// user, as in the two-client test. The host opens the picker from the share
// menu, picks the capture stand-in's generated screen and shares it; the
// room enters share mode, the student's sharing area paints the moving
// screen and its open-shares list names the share. The host stops from the
// floating tool bar; the room goes back to video mode and the student's
// window paints the host's video again, and each is told of the end once:
// the student with the host's name, the host in words of its own.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct Language {
    const char* name;
    // The text table's "someone_sharing_screen" in it: the share's title.
    const char* sharingTitle;
};

// An open-shares row of a screen share titled `format` with a name filled in.
bool screenShareRow(const QString& row, const QString& format) {
    const QString head = format.section("%1", 0, 0);
    const QString tail = format.section("%1", 1);
    const QString title = row.mid(2);
    return row.startsWith("4 ") && title.startsWith(head) && title.endsWith(tail) &&
           title.size() > head.size() + tail.size() && !title.contains("%1");
}

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

// The notices of a share's end a user was shown, by key (and name).
QStringList shareEndNotices(const demo_test::ScriptedUser& user) {
    QStringList notices;
    for (const QString& tip : user.values("room_tip")) {
        if (tip.startsWith("screen_share_") || tip.startsWith("share_screen_") ||
            tip.startsWith("sb_"))
            notices << tip;
    }
    return notices;
}

class ScreenShareEndToEnd : public ::testing::TestWithParam<Language> {};

TEST_P(ScreenShareEndToEnd, TheHostsScreenPaintsInTheStudentsSharingAreaUntilTheHostStops) {
    demo_test::TwoClients clients({std::string("DEMO_E2E_LANGUAGE=") + GetParam().name});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("paints " + clients.studentUid()) &&
                   student.has("paints " + clients.hostUid());
        },
        kDeadlineMs))
        << both();
    ASSERT_EQ(student.lastValue("share_mode"), "1") << both();

    // The share menu's screen item opens the picker; its screen is shared.
    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("screen_picked"); }, kDeadlineMs))
        << both();
    EXPECT_FALSE(host.value("screen_picker").isEmpty());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("screen_sharing") == "1" &&
                   student.lastValue("share_mode") == "2" && student.has("screen_paints");
        },
        kDeadlineMs))
        << both();
    // The student's open-shares list names it, current in the sharing tool page.
    const QString title = QString::fromUtf8(GetParam().sharingTitle);
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return screenShareRow(student.lastValue("open_shares"), title); }, kDeadlineMs))
        << both();
    EXPECT_EQ(host.lastValue("open_shares"), student.lastValue("open_shares"));
    EXPECT_TRUE(student.lastValue("sharing_tool").startsWith("4 ")) << both();

    // The host stops from the floating tool bar and confirms; the student's
    // window paints the host's video again.
    host.process->WriteLine("stop_screen");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("screen_stop_confirmed") && host.lastValue("screen_sharing") == "0" &&
                   student.lastValue("share_mode") == "1" &&
                   student.lines().count("paints " + clients.hostUid()) == 2;
        },
        kDeadlineMs))
        << both();
    EXPECT_EQ(student.lastValue("open_shares"), "none") << both();
    EXPECT_EQ(student.lastValue("sharing_tool"), "hidden") << both();

    // One notice of the end each: the student's names the host, the host's
    // own reads as its own. The share's end reaches the student before the
    // screen share's, so a second notice would already have shown.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !shareEndNotices(student).isEmpty() &&
                   shareEndNotices(host) == QStringList{"share_screen_ended_tips"};
        },
        kDeadlineMs))
        << both();
    const QStringList told = shareEndNotices(student);
    ASSERT_EQ(told.size(), 1) << both();
    EXPECT_TRUE(told.front().startsWith("screen_share_has_been_exited_p|")) << both();
    const QString name = told.front().section('|', 1);
    EXPECT_EQ(name, name.trimmed()) << both();
    EXPECT_FALSE(name.isEmpty()) << both();
    host.process->WriteLine("save screen_ended");
    student.process->WriteLine("save screen_ended");
    clients.stop();
}

// The screen title of a "sharing_header" line (its label first, with no
// space in it); "-" when none shows.
QString headerTitle(const demo_test::ScriptedUser& user) {
    const QString header = user.lastValue("sharing_header");
    return header == "hidden" ? QStringLiteral("-") : header.section(' ', 1);
}

// A large class stays in share mode after its share ends (its sharing area
// waits for the next): the header went on naming the ended screen share.
TEST(LargeClassScreenShareEndToEnd, TheSharingHeaderFollowsTheTeachersScreenShareToItsEnd) {
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=zh_CN"}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("started") && student.has("class begun"); }, kDeadlineMs))
        << both();
    // What each header reads over the class's whiteboard, the share it opens on.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("courseware") != "none" && student.lastValue("courseware") != "none"; },
        kDeadlineMs))
        << both();
    const QString boardHeaders = host.lastValue("sharing_header") + "|" + student.lastValue("sharing_header");
    // The class's board has no title: the student reads it as its sharer's.
    EXPECT_EQ(student.lastValue("sharing_header"), QString::fromUtf8("正在共享： Teacher 的白板"))
        << both();

    // The sharer's own window hides while its screen is shared.
    host.process->WriteLine("share_screen");
    const QString title = QString::fromUtf8("%1 的屏幕");
    const auto namesTheScreen = [&](const demo_test::ScriptedUser& user) {
        return screenShareRow("4 " + headerTitle(user), title);
    };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("screen_sharing") == "1" && namesTheScreen(student);
        },
        kDeadlineMs))
        << both();
    EXPECT_TRUE(student.lastValue("sharing_header").startsWith(QString::fromUtf8("正在共享：")))
        << both();

    host.process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("screen_stop_confirmed") && host.lastValue("screen_sharing") == "0"; },
        kDeadlineMs))
        << both();
    // Neither header names the ended screen: both read again as over the
    // class's whiteboard, which becomes current again.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !student.lastValue("open_shares").startsWith("4 ") &&
                   !host.lastValue("open_shares").startsWith("4 ") &&
                   host.lastValue("sharing_header") + "|" + student.lastValue("sharing_header") ==
                       boardHeaders;
        },
        kDeadlineMs))
        << "over the board: " << boardHeaders.toStdString() << "\n"
        << both();
    host.process->WriteLine("save large_screen_ended");
    student.process->WriteLine("save large_screen_ended");
    clients.stop();
}

// The teacher's client words its share's title in Chinese; a Korean and an
// English student each read the screen named in their own language.
TEST(LargeClassScreenShareEndToEnd, EachViewerReadsTheSharedScreenInItsOwnLanguage) {
    struct Case {
        const char* language;
        const char* header;
    };
    for (const Case& c : {Case{"ko", "공유 중: Teacher 님의 화면"},
                          Case{"en", "Sharing: Teacher's Screen"}}) {
        SCOPED_TRACE(c.language);
        // The teacher's client in its default language, the student's in its own.
        demo_test::TwoClients clients({}, {}, {"5", "start"});
        clients.setStudentEnvironment({std::string("DEMO_E2E_LANGUAGE=") + c.language});
        ASSERT_NO_FATAL_FAILURE(clients.join());
        demo_test::ScriptedUser& host = clients.host();
        demo_test::ScriptedUser& student = clients.student();
        ASSERT_TRUE(host.has("language zh_CN")) << clients.both();
        ASSERT_TRUE(student.has("language " + QString::fromLatin1(c.language))) << clients.both();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.has("started") && student.has("class begun"); }, kDeadlineMs))
            << clients.both();
        host.process->WriteLine("share_screen");
        const QString header = QString::fromUtf8(c.header);
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] {
                return host.lastValue("screen_sharing") == "1" &&
                       student.lastValue("sharing_header") == header;
            },
            kDeadlineMs))
            << clients.both();
        student.process->WriteLine(std::string("save screen_named_") + c.language);
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return !student.values("shot").filter("screen_named").isEmpty(); }, kDeadlineMs));
        clients.stop();
    }
}

// The IDs of the shares the services hold open in the room.
QStringList heldShares(kivo::testing::FakeService& services, const QString& roomId) {
    QStringList held;
    const QJsonObject room = local_services::heldRoom(services, roomId);
    for (const QJsonValue& share : room.value("shares").toArray())
        held << share.toObject().value("id").toString();
    return held;
}

// The services tell the close of the host's first share only through their
// numbers (its broadcast lost on the way), so the host learns it from a
// fetched list, which names no operator. The host shares again the moment
// its first share is gone and stops again: that stop closes the share on
// the services too, the student's window shows no share after it, and the
// host never shows its own screen as a viewer does.
TEST(ScreenShareRoundsEndToEnd, AStopRightAfterAStopToldWithoutItsOperatorClosesTheShareToo) {
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=zh_CN"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const auto both = [&] { return clients.both(); };
    // The host's own share, on and off in turn, from the "0" it starts with.
    const auto turns = [&] { return host.values("screen_sharing").size(); };

    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return turns() == 2 && student.lastValue("share_mode") == "2"; }, kDeadlineMs))
        << both();
    ASSERT_TRUE(local_services::call(clients.services(),
                                     QJsonObject{{"cmd", "room.lose_broadcasts"}, {"number", 3001}})
                    .value("ok")
                    .toBool());
    host.process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return turns() == 3; }, kDeadlineMs)) << both();

    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return turns() == 4; }, kDeadlineMs)) << both();
    host.process->WriteLine("stop_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lines().count("screen_stop_confirmed") == 2 && turns() == 5;
        },
        kDeadlineMs))
        << both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return heldShares(clients.services(), clients.roomId()).isEmpty(); }, kDeadlineMs))
        << heldShares(clients.services(), clients.roomId()).join(' ').toStdString() << "\n"
        << both();
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/meeting_room/close_share").size(), 2)
        << both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("share_mode") == "1" &&
                   student.lastValue("open_shares") == "none" &&
                   student.lastValue("sharing_tool") == "hidden";
        },
        kDeadlineMs))
        << both();
    EXPECT_EQ(host.values("screen_sharing"), QStringList({"0", "1", "0", "1", "0"})) << both();
    // Each stop reads as the host's own, never as an end by others.
    const QStringList tips = host.values("room_tip");
    EXPECT_EQ(tips.count(QString::fromUtf8("你的屏幕共享已结束")), 2) << both();
    EXPECT_FALSE(tips.contains("screen_sharing_endup_by_others")) << both();
    EXPECT_FALSE(tips.contains(QString::fromUtf8("其他成员结束了你的屏幕共享"))) << both();
    EXPECT_FALSE(host.has("screen_paints")) << both();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         ScreenShareEndToEnd,
                         ::testing::Values(Language{"zh_CN", "%1 的屏幕"},
                                           Language{"en", "%1's Screen"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
