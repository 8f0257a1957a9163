// A member's way back into its class, end to end on demo clients and the
// local services: a join right after a leave stays in when the services
// carry the quit out late; a teacher back from a stall of its own client
// and every member after a stall of the services return by themselves to
// the class as it was, every member listed after any number of stalls; a
// screen share the teacher's drop ended, or that it stopped while they
// stalled, is closed on the services once they are back and leaves the
// teacher's own list even when the notice of its close is lost, a large class's
// board current again then; a leave while the services are gone leaves; a member back in the class lists the lines sent
// before it came once each, without showing them as just arrived, while a
// line sent after it came still shows; a member back from a stall of its
// own is not told of a share that ended meanwhile, nor a teacher of its own
// shares, but of the screen share its loss of the room ended; nor a large
// class's members, back from a stall of the services, of what the lists read
// on the way back hold.
#include <gtest/gtest.h>

#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

#include "fixtures/class_boards.h"
#include "fixtures/local_services_calls.h"
#include "fixtures/own_stall.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

using local_services::heldMembers;
using local_services::screenShareHeld;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// Whether the services carried out a quit of `uid`.
bool quitCarriedOut(kivo::testing::FakeService& services, const QString& uid) {
    const QJsonArray quits =
        local_services::call(services, QJsonObject{{"cmd", "room.quits"}}).value("quits").toArray();
    for (const QJsonValue& quit : quits) {
        if (QString::number(quit.toObject().value("uid").toVariant().toLongLong()) == uid)
            return true;
    }
    return false;
}

// The student leaves and joins again at once; the services carry each quit
// out 3 s after it arrives, and whatever comes meanwhile at once. The
// student's attend follows the quit's answer: it is in the room once the
// quit is done, and nothing drops it (no second attend, no failure page).
TEST(RoomReturnEndToEnd, AJoinRightAfterALeaveStaysInWhileTheServicesCarryTheQuitOutLate) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString uid = clients.studentUid();
    local_services::call(clients.services(), QJsonObject{{"cmd", "room.slow_quits"}, {"ms", 3000}});
    const int logins = local_services::roomRequests(clients.services(), "/room/v2/login").size();

    student.process->WriteLine("leave");
    student.process->WriteLine("confirm");
    student.process->WriteLine("rejoin");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return quitCarriedOut(clients.services(), uid) && student.count("join 0") == 2 &&
                   heldMembers(clients.services(), clients.roomId()).contains(uid) &&
                   host.lastMemberLine(uid) == "member_join " + uid;
        },
        kDeadlineMs))
        << clients.both();
    // Its next request is taken: a line it says reaches the host.
    student.process->WriteLine("chat back in");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("back in"); }, kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(heldMembers(clients.services(), clients.roomId()).contains(uid));
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/room/v2/login").size(),
              logins + 1);
    EXPECT_TRUE(student.values("join_mask_failure").isEmpty()) << student.report().toStdString();
    clients.stop();
}

// The texts of a "chat_lines" or "chat_shown" value.
QStringList chatTexts(const QString& value) {
    QStringList texts;
    for (const QJsonValue& text : QJsonDocument::fromJson(value.toUtf8()).array())
        texts << text.toString();
    return texts;
}

// Those of them among `sent`, in their order (the members' joined and left
// lines aside).
QStringList sentTexts(const QString& value, const QStringList& sent) {
    QStringList texts;
    for (const QString& text : chatTexts(value)) {
        if (sent.contains(text))
            texts << text;
    }
    return texts;
}

// The values of `key` the user wrote from its line `from` on.
QStringList valuesFrom(const demo_test::ScriptedUser& user, int from, const QString& key) {
    const QStringList all = user.lines();
    QStringList found;
    for (int i = from; i < all.size(); ++i) {
        if (all.at(i).startsWith(key + ' '))
            found << all.at(i).mid(key.size() + 1);
    }
    return found;
}

// The teacher's line and the student's own reach the student, who leaves
// the class and joins it again: its message list holds them again, once
// each, read from the class's history, but none shows over the room as a
// line just arrived; the teacher's next line shows.
// Its windows are saved as e2e/student_back_...png, in the language of
// KIVO_E2E_LANGUAGE (zh_CN when unset).
TEST(RoomReturnEndToEnd, AStudentBackInTheClassListsTheEarlierLinesOnceAndShowsOnlyNewOnes) {
    demo_test::TwoClients clients(
        {"DEMO_E2E_LANGUAGE=" + qEnvironmentVariable("KIVO_E2E_LANGUAGE", "zh_CN").toStdString()});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString uid = clients.studentUid();
    const QStringList earlier{QStringLiteral("first line"), QStringLiteral("second line")};
    for (demo_test::ScriptedUser* sender : {&host, &student}) {
        const QString line = earlier.at(sender == &host ? 0 : 1);
        sender->process->WriteLine("chat " + line.toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return chatTexts(student.lastValue("chat_shown")).contains(line); },
            kDeadlineMs))
            << "a line just sent shows: " << clients.both();
    }

    student.process->WriteLine("leave");
    student.process->WriteLine("confirm");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("leave 0"); }, kDeadlineMs))
        << student.report().toStdString();
    const int back = student.lines().size();
    student.process->WriteLine("rejoin");
    const auto listedAgain = [&] {
        const QStringList lists = valuesFrom(student, back, "chat_lines");
        return !lists.isEmpty() && sentTexts(lists.last(), earlier) == earlier;
    };
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.count("join 0") == 2 && host.lastMemberLine(uid) == "member_join " + uid &&
                   listedAgain();
        },
        kDeadlineMs))
        << clients.both();

    const QString later = QStringLiteral("third line");
    host.process->WriteLine("chat " + later.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return chatTexts(student.lastValue("chat_shown")).contains(later); }, kDeadlineMs))
        << "a line sent after the return shows: " << clients.both();
    for (const QString& shown : valuesFrom(student, back, "chat_shown")) {
        for (const QString& line : earlier)
            EXPECT_FALSE(chatTexts(shown).contains(line)) << shown.toStdString();
    }
    const QStringList all = earlier + QStringList{later};
    EXPECT_EQ(sentTexts(student.lastValue("chat_lines"), all), all)
        << student.report().toStdString();
    student.process->WriteLine("save back");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !student.values("shot").filter("student_back_").isEmpty(); }, kDeadlineMs));
    clients.stop();
}

// The class's whiteboard, as the teacher's and the student's page tools
// read it: "<page>/<count>".
bool bothOnPage(const demo_test::ScriptedUser& host,
                const demo_test::ScriptedUser& student,
                const QString& page) {
    return host.lastValue("page_tools") == page && student.lastValue("page_tools") == page;
}

// The teacher's own client stops until the services dropped it and the
// student too has seen it go; then it runs again.
void stallTheTeacherUntilDropped(demo_test::TwoClients& clients) {
    demo_test::stallUntilDropped(clients, clients.host(), clients.hostUid(), clients.student());
}

// The teacher's own client stops (a closed lid, a debugger) with the class's
// whiteboard on its second page, and runs again once the services have
// dropped it and the student has seen it go. It finds itself dropped and attends again at once: no
// failure page, no press, no word of the network; it is back in its class
// with the whiteboard on that page and both members listed, and the
// student plays its picture again.
TEST(RoomReturnEndToEnd, ATeacherBackFromAStallOfItsOwnIsInTheClassAsItWasAndPlayedAtOnce) {
    demo_test::TwoClients clients({}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString hostUid = clients.hostUid();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("started") && student.has("class begun") &&
                   student.has("paints " + hostUid) && bothOnPage(host, student, "1/5");
        },
        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("page_next");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return bothOnPage(host, student, "2/5"); }, kDeadlineMs))
        << clients.both();
    const int paints = student.count("paints " + hostUid);

    ASSERT_NO_FATAL_FAILURE(stallTheTeacherUntilDropped(clients));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.count("join 0") == 2 && host.lastValue("join_mask") == "hidden"; },
        kDeadlineMs))
        << clients.both();
    // The student's window shows the teacher's moving picture again, no
    // "the host has not joined", with no step of the student's own.
    student.process->WriteLine("watch_again");
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return student.count("paints " + hostUid) > paints; },
                                        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return bothOnPage(host, student, "2/5"); }, kDeadlineMs))
        << clients.both();
    // The teacher's list is read on its way back, apart from its page.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastMemberLine(clients.studentUid()) ==
                   "member_join " + clients.studentUid();
        },
        kDeadlineMs))
        << clients.both();
    QStringList held = heldMembers(clients.services(), clients.roomId());
    held.sort();
    QStringList both{hostUid, clients.studentUid()};
    both.sort();
    EXPECT_EQ(held, both);
    EXPECT_TRUE(host.values("join_mask_failure").isEmpty()) << host.report().toStdString();
    for (const QString& notice : host.values("reconnect_notice"))
        EXPECT_FALSE(notice.contains(QString::fromUtf8("网络"))) << notice.toStdString();
    clients.stop();
}

// Returns once a line the teacher says now has reached the student: it
// comes after whatever a return brought.
// Whether the teacher's window lists no share and does not say it shares
// its screen as it stands now: the driver writes both again at its next
// tick, so a value written before a late list read does not answer.
bool hostListsNoShareNow(demo_test::ScriptedUser& host) {
    const int lists = host.values("open_shares").size();
    const int states = host.values("screen_sharing").size();
    host.process->WriteLine("shares_now");
    return kivo_testing::waitUntil(
               [&] {
                   return host.values("open_shares").size() > lists &&
                          host.values("screen_sharing").size() > states;
               },
               kDeadlineMs) &&
           host.lastValue("open_shares") == "none" && host.lastValue("screen_sharing") == "0";
}

void settle(demo_test::TwoClients& clients) {
    clients.host().process->WriteLine("chat settled");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return clients.student().lastValue("chat_lines").contains("settled"); },
        kDeadlineMs))
        << clients.both();
}

// The student's own client stops (the services fine) while the teacher
// opens a whiteboard and closes it again, and runs again once the services
// dropped it. Back in the class, the student is told of no share: none is
// open now, and its window stays in video mode.
TEST(RoomReturnEndToEnd, AStudentBackFromAStallOfItsOwnIsNotToldOfAShareThatEndedMeanwhile) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped by the services meanwhile" : "still held by the services");
        demo_test::TwoClients clients;
        ASSERT_NO_FATAL_FAILURE(clients.join());
        demo_test::ScriptedUser& host = clients.host();
        demo_test::ScriptedUser& student = clients.student();
        const QString uid = clients.studentUid();
        const int joins = student.count("join 0");
        ASSERT_TRUE(student.process->Signal(SIGSTOP));
        // The close is asked while the board may still load: its question
        // stays until answered.
        host.process->WriteLine("share_whiteboard");
        host.process->WriteLine("share_close");
        const bool opened = kivo_testing::waitUntil(
            [&] { return host.values("share_close_offered").contains("1"); }, kDeadlineMs);
        const bool ended =
            opened &&
            kivo_testing::waitUntil(
                [&] {
                    return host.has("share_close_confirmed") &&
                           demo_test::openShareIds(demo_test::roomOf(clients)).isEmpty();
                },
                kDeadlineMs) &&
            (!dropped || kivo_testing::waitUntil(
                             [&] {
                                 return !heldMembers(clients.services(), clients.roomId())
                                             .contains(uid) &&
                                        host.has("member_leave " + uid);
                             },
                             2 * kDeadlineMs));
        const int from = student.lines().size();
        ASSERT_TRUE(student.process->Signal(SIGCONT));
        ASSERT_TRUE(ended) << clients.both();

        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return student.count("join 0") == joins + (dropped ? 1 : 0) &&
                       student.lastValue("join_mask") == "hidden";
            },
            kDeadlineMs))
            << clients.both();
        ASSERT_NO_FATAL_FAILURE(settle(clients));
        EXPECT_EQ(student.lastValue("share_mode"), "1") << student.report().toStdString();
        EXPECT_EQ(student.lastValue("open_shares"), "none") << student.report().toStdString();
        const QString sharing = QString::fromUtf8("正在共享");
        for (const QString& tip : valuesFrom(student, from, "room_tip"))
            EXPECT_FALSE(tip.contains(sharing)) << tip.toStdString();
        clients.stop();
    }
}

// What every member's failure page says while the services cannot be
// reached (the client's own language, zh_CN).
const char kUnreachable[] = "无法连接课堂服务，正在自动重试。立即重试";

// Stops the services, past the members' time-out: true once both show
// their failure page. The services are to be run again (SIGCONT) after.
bool stopServicesUntilBothFail(demo_test::TwoClients& clients) {
    if (kill(clients.services().pid(), SIGSTOP) != 0)
        return false;
    return kivo_testing::waitUntil(
        [&] {
            return !clients.host().value("join_mask_failure").isEmpty() &&
                   !clients.student().value("join_mask_failure").isEmpty();
        },
        2 * kDeadlineMs);
}

// The services stop until both clients have given the room up. Meanwhile
// each window shows the same: the page saying the class's services cannot
// be reached, no picture left standing of a stream that no longer plays, and
// its own tile named as its own. Once the services answer again each client
// is back without a press, and each plays the other's picture again.
TEST(RoomReturnEndToEnd, AfterAStallOfTheServicesEveryMemberShowsTheSameAndIsBackByItself) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const std::vector<demo_test::ScriptedUser*> members{&host, &student};

    const bool failed = stopServicesUntilBothFail(clients);
    // The own camera's picture goes with the engine's room, torn down once
    // the room is lost; on a loaded machine that may end a moment after the
    // failure page shows. Each window is asked again, once it answered,
    // until it shows no picture.
    std::map<demo_test::ScriptedUser*, int> asked;
    auto showsNone = [&](demo_test::ScriptedUser* user) {
        const QStringList answers = user->values("pictures_now");
        if (answers.size() < asked[user])
            return false;
        if (!answers.isEmpty() && answers.last().startsWith("none "))
            return true;
        user->process->WriteLine("tiles_now");
        asked[user] = answers.size() + 1;
        return false;
    };
    kivo_testing::waitUntil(
        [&] {
            const bool hostShowsNone = showsNone(&host);
            const bool studentShowsNone = showsNone(&student);
            return hostShowsNone && studentShowsNone;
        },
        kDeadlineMs);
    const bool looked = !host.value("pictures_now").isEmpty() &&
                        !student.value("pictures_now").isEmpty();
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(failed && looked) << clients.both();
    for (const demo_test::ScriptedUser* user : members) {
        EXPECT_EQ(user->value("join_mask_failure"), QString::fromUtf8(kUnreachable));
        const QString now = user->lastValue("pictures_now");
        EXPECT_TRUE(now.startsWith("none "))
            << now.toStdString() << "\n" << user->lastValue("pictures_seen_at").toStdString();
        EXPECT_TRUE(now.contains(QString::fromUtf8("我）"))) << now.toStdString();
    }

    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.count("join 0") == 2 && student.count("join 0") == 2 &&
                   host.count("paints " + clients.studentUid()) >= 2 &&
                   student.count("paints " + clients.hostUid()) >= 2;
        },
        kDeadlineMs))
        << clients.both();
    for (const demo_test::ScriptedUser* user : members) {
        EXPECT_EQ(user->lastValue("join_mask"), "hidden");
        EXPECT_FALSE(user->has("join_mask_clicked"));
    }
    clients.stop();
}

// The room broadcast of a change of the share list.
constexpr int kShareListBroadcast = 3001;

// The teacher shares its screen, seen by the student and held by the
// services.
void teacherSharesItsScreen(demo_test::TwoClients& clients) {
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("screen_sharing") == "1" &&
                   clients.student().has("screen_paints") &&
                   screenShareHeld(clients.services(), clients.roomId());
        },
        kDeadlineMs))
        << clients.both();
}

// The line the teacher's client logs when the close its drop sent timed out.
constexpr char kDropsCloseFailed[] = "the close of a share the room's drop ended failed";
// The line it logs as it sends the attend that brings it back.
constexpr char kAttendsAgain[] = "attending the lost room again";
// The line it logs as it sends the close of the share its drop ended.
constexpr char kDropsCloseSent[] = "the room's drop ended";

// The teacher shares its screen, seen by the student, and the services
// stall until the teacher's client gave the room up, which ended the share,
// and logged `line` (by default: the close it sent then timed out); returns
// once they run again.
void stallUntilTheTeachersDropEndsItsScreenShare(demo_test::TwoClients& clients,
                                                 int closeNoticesLost = 0,
                                                 const char* line = kDropsCloseFailed) {
    demo_test::ScriptedUser& host = clients.host();
    ASSERT_NO_FATAL_FAILURE(teacherSharesItsScreen(clients));
    if (closeNoticesLost > 0)
        local_services::call(clients.services(), QJsonObject{{"cmd", "room.lose_broadcasts"},
                                                             {"number", kShareListBroadcast},
                                                             {"count", closeNoticesLost}});
    host.process->WriteLine(std::string("log_level ") + line);

    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    const bool lost = kivo_testing::waitUntil(
        [&] {
            return host.lastValue("screen_sharing") == "0" && !host.value("log_level").isEmpty();
        },
        2 * kDeadlineMs);
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(lost) << clients.both();
}

// The teacher shares its screen when the services stall past their
// time-out: its client gives the room up, which ends the share, and the
// close it sends then never arrives. Once back, the services hold no screen
// share, so no member waits on a share with no picture and the teacher does
// not view its own share.
TEST(RoomReturnEndToEnd, AScreenShareTheTeachersDropEndedIsClosedOnTheServicesOnceBack) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_NO_FATAL_FAILURE(stallUntilTheTeachersDropEndsItsScreenShare(clients));

    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.count("join 0") == 2 && student.lastValue("share_mode") == "1" &&
                   host.lastValue("screen_sharing") == "0" &&
                   !screenShareHeld(clients.services(), clients.roomId());
        },
        2 * kDeadlineMs))
        << clients.both();
    clients.stop();
}

// The same drop, and the services run again as soon as the close is on its
// way: sent while the room is lost, it is refused, and a share list read
// before the return must not end the debt; back, the client closes the share.
TEST(RoomReturnEndToEnd, AScreenShareCloseRefusedBeforeTheTeachersReturnIsSentAgainOnceBack) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_NO_FATAL_FAILURE(stallUntilTheTeachersDropEndsItsScreenShare(clients, 0, kDropsCloseSent));

    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.count("join 0") == 2 && student.lastValue("open_shares") == "none" &&
                   host.lastValue("screen_sharing") == "0" &&
                   !screenShareHeld(clients.services(), clients.roomId());
        },
        2 * kDeadlineMs))
        << clients.both();
    clients.stop();
}

// The teacher shares a whiteboard, then its screen over it, and its own
// client stops until the services dropped it. Back, it finds the room lost,
// which ended its screen share here and for the class: it is told so, and
// of no share going on, its own whiteboard left open in the list least of
// all (that is nobody's current share, and its own), nor of its camera that
// its return switched on again.
TEST(RoomReturnEndToEnd, ATeacherBackFromAStallOfItsOwnIsToldItsScreenShareEndedAndOfNoOtherShare) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("share_whiteboard");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("share_close_offered") == "1" &&
                   demo_test::openShareIds(demo_test::roomOf(clients)).size() == 1;
        },
        kDeadlineMs))
        << clients.both();
    ASSERT_NO_FATAL_FAILURE(teacherSharesItsScreen(clients));
    ASSERT_EQ(demo_test::openShareIds(demo_test::roomOf(clients)).size(), 2);

    const int from = host.lines().size();
    ASSERT_NO_FATAL_FAILURE(stallTheTeacherUntilDropped(clients));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.count("join 0") == 2 && host.lastValue("join_mask") == "hidden" &&
                   host.lastValue("screen_sharing") == "0" &&
                   !screenShareHeld(clients.services(), clients.roomId()) &&
                   valuesFrom(host, from, "room_tip").contains("screen_sharing_interpreted");
        },
        kDeadlineMs))
        << clients.both();
    ASSERT_NO_FATAL_FAILURE(settle(clients));
    // Notices show one after another: once the one of a camera switched
    // off now shows, every notice the return brought has shown.
    const QString cameraOff = QString::fromUtf8("已关闭摄像头");
    host.process->WriteLine("camera_click");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return valuesFrom(host, from, "room_notice_shown").contains(cameraOff); },
        kDeadlineMs))
        << host.report().toStdString();
    const QString sharing = QString::fromUtf8("正在共享");
    for (const QString& notice :
         valuesFrom(host, from, "room_tip") + valuesFrom(host, from, "room_notice_shown"))
        EXPECT_FALSE(notice.contains(sharing) || notice.contains("Teacher"))
            << notice.toStdString();
    EXPECT_EQ(valuesFrom(host, from, "room_tip").count("screen_sharing_interpreted"), 1)
        << host.report().toStdString();
    // The share's end is read for its whole time, above the mask the return
    // shows; the camera its client switched on again is no news to the user.
    EXPECT_FALSE(valuesFrom(host, from, "room_notice_under_mask")
                     .contains(QString::fromUtf8("屏幕共享已中断")))
        << host.report().toStdString();
    // Neither is the end told again when the services close the share.
    for (const char* untold : {"已开启摄像头", "你的屏幕共享已结束"})
        EXPECT_FALSE(valuesFrom(host, from, "room_notice_shown").contains(QString::fromUtf8(untold)))
            << untold << "\n" << host.report().toStdString();
    clients.stop();
}

// The same drop, and the notice of the close the teacher's client sends
// once back is lost on its way: the client learns of the close all the
// same, from the list's numbers or its next read of the list. Like the
// student, it lists no share; it neither views its own share nor says it
// shares, and is back in video mode.
TEST(RoomReturnEndToEnd, AScreenShareClosedUnheardOnTheTeachersReturnLeavesItsOwnList) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_NO_FATAL_FAILURE(stallUntilTheTeachersDropEndsItsScreenShare(clients, 1));

    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.count("join 0") == 2 && student.lastValue("open_shares") == "none" &&
                   !screenShareHeld(clients.services(), clients.roomId()) &&
                   hostListsNoShareNow(host);
        },
        2 * kDeadlineMs))
        << clients.both();
    ASSERT_NO_FATAL_FAILURE(settle(clients));
    host.process->WriteLine("screen_frame");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.values("screen_frame").isEmpty(); },
                                        kDeadlineMs))
        << host.report().toStdString();
    EXPECT_EQ(host.lastValue("screen_frame"), "none");
    EXPECT_EQ(host.lastValue("open_shares"), "none");
    EXPECT_EQ(host.lastValue("screen_sharing"), "0");
    EXPECT_EQ(host.lastValue("share_mode"), "1");
    clients.stop();
}

// The same drop in a large class, which never leaves share mode: once the
// services are back and the screen share is closed there, the class's
// whiteboard that stayed open is current again, on the services and in
// every member's window alike (neither stays on a share that is gone).
// The services run again once the teacher's client logged `stallLine`;
// `slowCurrentReadMs` delays their answers to a read of the current share,
// and the notice of the screen share's close is lost when `closeNoticeLost`.
void expectTheClassBoardBackAfterTheDrop(const char* stallLine,
                                         int slowCurrentReadMs = 0,
                                         bool closeNoticeLost = false) {
    demo_test::TwoClients clients({}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    QString classBoard;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            classBoard = demo_test::roomOf(clients).value("current_share").toString();
            return !classBoard.isEmpty() && demo_test::showsCurrentBoard(host, classBoard);
        },
        kDeadlineMs))
        << clients.both();
    local_services::call(clients.services(), QJsonObject{{"cmd", "room.slow"},
                                                         {"path", "/large_room/get_current_share"},
                                                         {"delay_ms", slowCurrentReadMs}});
    ASSERT_NO_FATAL_FAILURE(
        stallUntilTheTeachersDropEndsItsScreenShare(clients, closeNoticeLost ? 1 : 0, stallLine));

    QJsonObject room;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            room = demo_test::roomOf(clients);
            return host.count("join 0") == 2 && host.lastValue("screen_sharing") == "0" &&
                   !screenShareHeld(clients.services(), clients.roomId()) &&
                   room.value("current_share").toString() == classBoard &&
                   demo_test::showsCurrentBoard(host, classBoard) &&
                   demo_test::showsCurrentBoard(student, classBoard);
        },
        2 * kDeadlineMs))
        << "services: open " << demo_test::openShareIds(room).join(",").toStdString()
        << ", current " << room.value("current_share").toString().toStdString() << "\n"
        << clients.both();
    clients.stop();
}

TEST(RoomReturnEndToEnd, AScreenShareTheTeachersDropEndedInALargeClassGivesTheClassBoardBack) {
    expectTheClassBoardBackAfterTheDrop(kDropsCloseFailed);
}

// The same, the services stopped on until the teacher's client is on its
// way back: the close it sends again then is answered among the reads of
// its return, here before the read of the current share, and the notice of
// the close comes only after that read (lost, it is learnt from the list's
// numbers): the read may still name the closed share as current, or name
// none while the list read before still holds it.
TEST(RoomReturnEndToEnd, AScreenShareEndedByALongStallInALargeClassGivesTheClassBoardBack) {
    expectTheClassBoardBackAfterTheDrop(kAttendsAgain, 2000, true);
}

// The notices of the room `user` showed from its line `from` on.
QStringList tipsFrom(const demo_test::ScriptedUser& user, int from = 0) {
    return valuesFrom(user, from, "room_tip");
}

// A large class whose board the teacher opened before the student came;
// the services stall past their time-out and both members come back by
// themselves. The lists read on the way back are no news: the teacher is
// not told of its own board as another's share, nor of its own place on the
// stage, and the student, told of the board once it came, not again of the
// board it has been seeing all along. A share started afterwards is told.
TEST(RoomReturnEndToEnd, BackAfterAStallOfTheServicesALargeClassTellsOnlyWhatChanges) {
    demo_test::TwoClients clients({}, {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QString board = demo_test::roomOf(clients).value("current_share").toString();
            return !board.isEmpty() && demo_test::showsCurrentBoard(host, board) &&
                   demo_test::showsCurrentBoard(student, board);
        },
        kDeadlineMs))
        << clients.both();

    const bool failed = stopServicesUntilBothFail(clients);
    const int studentFrom = student.lines().size();
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(failed) << clients.both();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.count("join 0") == 2 && student.count("join 0") == 2 &&
                   host.lastValue("join_mask") == "hidden" &&
                   student.lastValue("join_mask") == "hidden";
        },
        2 * kDeadlineMs))
        << clients.both();
    ASSERT_NO_FATAL_FAILURE(settle(clients));

    const QString sharing = QString::fromUtf8("正在共享");
    const QString stage = QString::fromUtf8("台");
    for (const QString& tip : tipsFrom(host)) {
        EXPECT_FALSE(tip.contains(sharing)) << tip.toStdString();
        EXPECT_FALSE(tip.contains(stage)) << tip.toStdString();
    }
    const QString board = QString::fromUtf8("Teacher 正在共享白板");
    for (const QString& tip : tipsFrom(student, studentFrom))
        EXPECT_FALSE(tip.contains(board)) << tip.toStdString();

    ASSERT_NO_FATAL_FAILURE(teacherSharesItsScreen(clients));
    const QString screen = QString::fromUtf8("other Teacher 正在共享屏幕");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return tipsFrom(student, studentFrom).contains(screen); }, kDeadlineMs))
        << student.report().toStdString();
    clients.stop();
}

// The teacher stops its screen share while the services stall, for longer
// than the clients wait for them. Its stop, pressed on the floating bar as a
// person presses it, asks as always and, answered, ends the share on the
// teacher's screen at once: its room window is back before its client gives
// the room up. The close it owes is carried out once the services are back:
// they hold no screen share and both windows agree, back in video mode, no
// open share listed, and no notice of a share going on.
TEST(RoomReturnEndToEnd, AScreenShareStoppedWhileTheServicesStallIsClosedOnThemOnceBack) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_NO_FATAL_FAILURE(teacherSharesItsScreen(clients));

    // Stopped once the teacher's room has lost its link to them.
    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    const bool linkLost =
        kivo_testing::waitUntil([&] { return host.has("room_event 1"); }, 2 * kDeadlineMs);
    const int stopFrom = host.lines().size();
    host.process->WriteLine("stop_screen");
    const bool gaveUp = linkLost && kivo_testing::waitUntil(
        [&] {
            return host.has("screen_stop_confirmed") && host.lastValue("screen_sharing") == "0" &&
                   !host.value("join_mask_failure").isEmpty() &&
                   !student.value("join_mask_failure").isEmpty();
        },
        2 * kDeadlineMs);
    const int hostFrom = host.lines().size();
    const int studentFrom = student.lines().size();
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(gaveUp) << clients.both();
    const QStringList sinceStop = host.lines().mid(stopFrom);
    const int windowBack = sinceStop.indexOf("room_window 1");
    const int givenUp = sinceStop.indexOf(QRegularExpression("join_mask_failure .*"));
    EXPECT_TRUE(windowBack >= 0 && windowBack < givenUp) << host.report().toStdString();

    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.count("join 0") == 2 && student.count("join 0") == 2 &&
                   !screenShareHeld(clients.services(), clients.roomId()) &&
                   host.lastValue("share_mode") == "1" && student.lastValue("share_mode") == "1" &&
                   host.lastValue("open_shares") == "none" &&
                   student.lastValue("open_shares") == "none";
        },
        2 * kDeadlineMs))
        << clients.both();
    ASSERT_NO_FATAL_FAILURE(settle(clients));
    EXPECT_EQ(host.lastValue("screen_sharing"), "0");
    EXPECT_FALSE(screenShareHeld(clients.services(), clients.roomId()));
    const QString sharing = QString::fromUtf8("正在共享");
    for (const auto& [user, from] :
         {std::make_pair(&host, hostFrom), std::make_pair(&student, studentFrom)}) {
        for (const QString& tip : valuesFrom(*user, from, "room_tip"))
            EXPECT_FALSE(tip.contains(sharing)) << tip.toStdString();
    }
    clients.stop();
}

// The members a client's window lists since its last join: each join
// starts the list afresh for whoever follows it, as the soak's walker does.
QSet<QString> listedSinceLastJoin(const demo_test::ScriptedUser& user) {
    QSet<QString> listed;
    for (const QString& line : user.lines()) {
        if (line.startsWith("join "))
            listed.clear();
        else if (line.startsWith("member_join "))
            listed.insert(line.mid(12));
        else if (line.startsWith("member_leave "))
            listed.remove(line.mid(13));
    }
    return listed;
}

// The services stall twice, each time until both clients have given the
// room up; their logins are answered late, as by services busy after a
// stall, so that each client hears the other come back before its own
// enter is done. After each stall both clients are back by themselves, and
// each window lists both members as the services hold them; the room
// attended again keeps its managers, with no error line.
TEST(RoomReturnEndToEnd, AfterTwoStallsOfTheServicesPastTheirTimeOutEveryWindowListsEveryMember) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const std::vector<demo_test::ScriptedUser*> members{&host, &student};
    const QSet<QString> both{clients.hostUid(), clients.studentUid()};
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return listedSinceLastJoin(host) == both && listedSinceLastJoin(student) == both; },
        kDeadlineMs))
        << clients.both();
    for (demo_test::ScriptedUser* user : members)
        user->process->WriteLine("log_level already init");
    local_services::call(clients.services(), QJsonObject{{"cmd", "room.slow"},
                                                         {"path", "/meeting_room/login_room"},
                                                         {"delay_ms", 3000}});

    for (int stall = 1; stall <= 2; ++stall) {
        SCOPED_TRACE(stall);
        const int failures = host.values("join_mask_failure").size();
        const int studentFailures = student.values("join_mask_failure").size();
        ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
        const bool gaveUp = kivo_testing::waitUntil(
            [&] {
                return host.values("join_mask_failure").size() > failures &&
                       student.values("join_mask_failure").size() > studentFailures;
            },
            2 * kDeadlineMs);
        ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
        ASSERT_TRUE(gaveUp) << clients.both();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] {
                QStringList held = heldMembers(clients.services(), clients.roomId());
                return QSet<QString>(held.begin(), held.end()) == both &&
                       host.count("join 0") == stall + 1 && student.count("join 0") == stall + 1 &&
                       listedSinceLastJoin(host) == both && listedSinceLastJoin(student) == both;
            },
            2 * kDeadlineMs))
            << clients.both();
    }
    // Each window's own member list shows both members too.
    for (demo_test::ScriptedUser* user : members)
        user->process->WriteLine("members");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            for (const demo_test::ScriptedUser* user : members) {
                for (const QString& uid : both) {
                    if (!user->has("member_row " + uid))
                        return false;
                }
            }
            return true;
        },
        kDeadlineMs))
        << clients.both();
    // Asked after the last enter: its answer comes after any log level told.
    for (demo_test::ScriptedUser* user : members) {
        user->process->WriteLine("member_rows");
        user->process->WriteLine("tiles_now");
    }
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !host.value("pictures_now").isEmpty() &&
                   !student.value("pictures_now").isEmpty();
        },
        kDeadlineMs))
        << clients.both();
    for (const demo_test::ScriptedUser* user : members) {
        const QStringList rows = user->lastValue("member_rows").split('|');
        EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()), both) << user->report().toStdString();
        EXPECT_TRUE(user->values("log_level").isEmpty()) << user->report().toStdString();
    }
    clients.stop();
}

// The services go away for good. The student's failure page says that the
// class's services cannot be reached, and its leave, pressed where it shows,
// takes it out of the class to the join window.
TEST(RoomReturnEndToEnd, ALeaveWhileTheServicesAreGoneLeaves) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_EQ(kill(clients.services().pid(), SIGTERM), 0);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !student.value("join_mask_failure").isEmpty(); }, kDeadlineMs))
        << student.report().toStdString();
    EXPECT_EQ(student.value("join_mask_failure"), QString::fromUtf8(kUnreachable));

    student.process->WriteLine("press_leave");
    student.process->WriteLine("confirm");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("room_window") == "0" && student.lastValue("leave") == "0";
        },
        kDeadlineMs))
        << student.report().toStdString();
    EXPECT_EQ(student.value("leave_pressed"), "quit_room_btn") << student.report().toStdString();
    clients.stop();
}

}  // namespace
