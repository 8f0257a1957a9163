// A screen share while the services stall, end to end on demo clients and
// the local services: the question of the stop stays clear of the lost
// link's busy notice, the stop of a screen share over a shared deck ends as
// it ends on a sound link, in every window, and the member buttons keep
// counting every member through the break.
#include <gtest/gtest.h>

#include <signal.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

#include "fixtures/class_files.h"
#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

using demo_test::writeDeck;

using local_services::screenShareHeld;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Within the clients' and the services' time-outs: the links break and
// come back.
constexpr int kShortStallMs = 8000;

// What a member's window shows of the class's shares.
// The share's ID is the room's: a type and a title tell it from others.
std::string sharesShown(const demo_test::ScriptedUser& user) {
    const QString tool = user.lastValue("sharing_tool").section(' ', 0, 0);
    return QStringLiteral("mode %1, header %2, tool %3, open %4")
        .arg(user.lastValue("share_mode"), user.lastValue("sharing_header"), tool,
             user.lastValue("open_shares"))
        .toStdString();
}

// The teacher shares a deck, then its screen over it, and stops the screen
// share from the floating bar: once on a sound link, and while the services
// stall, pressed the moment they stop or once the link is lost (its question
// answered once the link is lost, the services running again as soon as the
// room window is back). The busy notice of the lost link, shown over the
// question or before it, lies clear of it; once the stop is through, no screen share is held, the
// deck stays open, and both windows show what the sound link's stop shows, no header naming the
// teacher's share.
TEST(ShareStallEndToEnd, AScreenShareOverADeckStoppedWhileTheServicesStallEndsAsOnASoundLink) {
    std::string reference;
    enum Stop { kSoundLink, kAskedAsTheyStall, kAskedOnceTheLinkIsLost };
    for (const Stop stop : {kSoundLink, kAskedAsTheyStall, kAskedOnceTheLinkIsLost}) {
        const bool stalled = stop != kSoundLink;
        SCOPED_TRACE(stop == kSoundLink          ? "stopped on a sound link"
                     : stop == kAskedAsTheyStall ? "asked the moment the services stall"
                                                 : "asked once the link is lost");
        QTemporaryDir folder;
        const QString deck = writeDeck(folder);
        ASSERT_FALSE(deck.isEmpty());
        demo_test::TwoClients clients;
        ASSERT_NO_FATAL_FAILURE(clients.join());
        demo_test::ScriptedUser& host = clients.host();
        demo_test::ScriptedUser& student = clients.student();
        host.process->WriteLine("cloud_disk_upload " + deck.toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return host.lastValue("document_colour") == "green" &&
                       student.lastValue("document_colour") == "green";
            },
            kDeadlineMs))
            << clients.both();
        host.process->WriteLine("share_screen");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return host.lastValue("screen_sharing") == "1" && student.has("screen_paints") &&
                       screenShareHeld(clients.services(), clients.roomId());
            },
            kDeadlineMs))
            << clients.both();

        if (stalled) {
            ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
            if (stop == kAskedOnceTheLinkIsLost)
                kivo_testing::waitUntil([&] { return host.has("room_event 1"); }, 2 * kDeadlineMs);
            host.process->WriteLine("stop_screen ask");
            const bool asked = kivo_testing::waitUntil(
                [&] {
                    return host.has("screen_stop_asked") && host.has("room_event 1") &&
                           !host.value("stop_question_clear").isEmpty();
                },
                2 * kDeadlineMs);
            host.process->WriteLine("stop_screen confirm");
            const bool stopped = asked && kivo_testing::waitUntil(
                                              [&] {
                                                  return host.has("screen_stop_confirmed") &&
                                                         host.lastValue("room_window") == "1";
                                              },
                                              kDeadlineMs);
            ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
            ASSERT_TRUE(stopped) << clients.both();
            EXPECT_FALSE(host.values("stop_question_clear").contains("0"))
                << host.report().toStdString();
        } else {
            host.process->WriteLine("stop_screen");
        }
        // Stopped on a sound link, the windows are read once the services
        // hold no screen share and the student has seen the teacher's window
        // settle; stopped in the stall, they have to come to the same.
        const auto shown = [&] { return sharesShown(host) + " / " + sharesShown(student); };
        if (!stalled) {
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] {
                    return !screenShareHeld(clients.services(), clients.roomId()) &&
                           host.lastValue("screen_sharing") == "0" &&
                           student.lastValue("sharing_tool") == host.lastValue("sharing_tool");
                },
                kDeadlineMs))
                << clients.both();
            host.process->WriteLine("chat settled");
            ASSERT_TRUE(kivo_testing::waitUntil(
                [&] { return student.lastValue("chat_lines").contains("settled"); }, kDeadlineMs))
                << clients.both();
            reference = shown();
        } else {
            EXPECT_TRUE(kivo_testing::waitUntil(
                [&] {
                    return !screenShareHeld(clients.services(), clients.roomId()) &&
                           shown() == reference;
                },
                2 * kDeadlineMs))
                << shown() << "\nafter a sound link's stop: " << reference << "\n"
                << clients.both();
        }
        EXPECT_FALSE(host.lastValue("sharing_header").contains("Teacher")) << clients.both();
        EXPECT_TRUE(host.lastValue("open_shares").contains("2 deck.pdf")) << clients.both();
        clients.stop();
    }
}

// The counts a user's member badges showed at `where` ("bar": the floating
// bar over the screen share, "room": the room window's toolbar), from its
// line `from` on.
QStringList badgesShown(const demo_test::ScriptedUser& user, const QString& where, int from = 0) {
    QStringList shown;
    for (const QString& line : user.lines().mid(from)) {
        if (line.startsWith("member_badge " + where + ' '))
            shown << line.section(' ', 2);
    }
    return shown;
}

// The teacher shares its screen to two students; then the services stall
// for a short break, which every client sees and comes back from. Nobody
// left: the teacher's floating bar and the students' toolbars count the
// three members throughout, as their member lists do.
TEST(ShareStallEndToEnd, TheMemberBadgesCountEveryMemberThroughAStallOfTheServices) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    std::unique_ptr<demo_test::ScriptedUser> third;
    ASSERT_NO_FATAL_FAILURE(clients.joinThird("Cid", &third));
    const auto all = [&] { return clients.both() + "\nthird: " + third->report().toStdString(); };
    host.process->WriteLine("share_screen");
    const std::vector<demo_test::ScriptedUser*> students{&clients.student(), third.get()};
    // Where each member reads the count: the teacher over its share, the
    // students in the room window showing it.
    const std::vector<std::pair<demo_test::ScriptedUser*, QString>> badges{
        {&host, "bar"}, {students[0], "room"}, {students[1], "room"}};
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            if (host.lastValue("screen_sharing") != "1")
                return false;
            for (const auto& [user, where] : badges) {
                const QStringList shown = badgesShown(*user, where);
                if (shown.isEmpty() || shown.last() != "3" ||
                    (user != &host && !user->has("screen_paints")))
                    return false;
            }
            return true;
        },
        kDeadlineMs))
        << all();
    std::vector<int> from;
    for (const auto& badge : badges)
        from.push_back(badge.first->lines().size());

    ASSERT_TRUE(local_services::stall(clients.services(), kShortStallMs));
    // Each client saw its link break (room event 1) and come back (3).
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (std::size_t i = 0; i < badges.size(); ++i) {
                const QStringList since = badges[i].first->lines().mid(from[i]);
                if (!since.contains("room_event 1") || !since.contains("room_event 3"))
                    return false;
            }
            return true;
        },
        2 * kDeadlineMs))
        << all();
    for (std::size_t i = 0; i < badges.size(); ++i) {
        const auto& [user, where] = badges[i];
        EXPECT_TRUE(badgesShown(*user, where, from[i]).isEmpty())
            << where.toStdString() << " badge through the stall: "
            << badgesShown(*user, where, from[i]).join(", ").toStdString() << "\n"
            << user->report().toStdString();
    }
    third->stop();
    clients.stop();
}

}  // namespace
