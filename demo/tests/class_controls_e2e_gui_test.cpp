// The teacher's controls of a class, end to end: demo clients of a teacher
// and students (the scripted user) on the local services, each control
// worked through the room window's widgets, and what every member's window
// shows of it. Removing a student closes the student's room window with the
// removal tip, takes the student off the teacher's list, and refuses the
// student's next joins, under any name, with the removal tip (a join asked
// while its window still closes too, once the join window is back); ending
// the class closes every window with the ended
// tip, takes the class off the teacher's list and refuses a later join with
// the ended tip; a locked class refuses a join with the lock tip until it is
// unlocked, and a class whose room offers no lock shows it to nobody (and the recording indicator stays hidden in every window through a
// share while nobody records); a co-host's role reaches every list and the co-host's own
// controls, and taking it back takes them away; a large class's teacher
// records on the server, the timer showing while it records; the teacher's
// forbidding of chat closes the student's send box with the forbidden tip
// until chat is allowed again, when the student's line reaches the teacher,
// and a student who comes later reads the earlier lines; muting all from the
// member list turns the student's microphone off with the host's notice
// (the teacher's stays on) and unmuting all turns it on again, and turning
// off all cameras turns off the student's; the timer a large class's
// teacher opens from the toolbox shows in the student's window, runs there
// when the teacher starts it, is there again when the student comes back,
// and closes there when the teacher closes it. Each saves its windows
// (e2e/<role>_<step>_...png) in the language of KIVO_E2E_LANGUAGE (zh_CN
// when unset).
#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/class_files.h"
#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

using demo_test::captionCounts;

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

std::vector<std::string> languageEnvironment() {
    const QString language = qEnvironmentVariable("KIVO_E2E_LANGUAGE", "zh_CN");
    return {"DEMO_E2E_LANGUAGE=" + language.toStdString()};
}

// The member menu's chat entries in the clients' language: what a click
// does (silence, allow again), never the state the member is in.
QStringList chatEntries() {
    static const QHash<QString, QStringList> entries{
        {"en", {"Disable Chat", "Allow to Chat"}},
        {"zh_CN", {"禁言", "解除禁言"}},
        {"zh_TW", {"禁言", "解除禁言"}},
        {"ja", {"チャットを禁止", "チャットを許可"}},
        {"ko", {"채팅 금지", "채팅 허용"}}};
    return entries.value(qEnvironmentVariable("KIVO_E2E_LANGUAGE", "zh_CN"));
}

// The entries of the member menus the user opened, one list a menu.
QList<QStringList> menusOffered(const demo_test::ScriptedUser& user) {
    QList<QStringList> menus;
    for (const QString& line : user.values("member_menu"))
        menus << line.section(' ', 1).split('|');
    return menus;
}

// Opens both member lists and waits until each shows both members.
void openMemberLists(demo_test::TwoClients& clients) {
    for (demo_test::ScriptedUser* user : {&clients.host(), &clients.student()})
        ASSERT_TRUE(user->process->WriteLine("members"));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return clients.host().has("member_row " + clients.studentUid()) &&
                   clients.student().has("member_row " + clients.hostUid()) &&
                   captionCounts(clients.host(), 2);
        },
        kDeadlineMs))
        << clients.both();
}

// Waits until the user's room window closed on room event `event` and the
// demo's tip of `tipKey` showed.
bool windowClosedWith(const demo_test::ScriptedUser& user, int event, const QString& tipKey) {
    return kivo_testing::waitUntil(
        [&] {
            return user.has(QStringLiteral("room_event %1").arg(event)) &&
                   user.lastValue("room_window") == "0" && user.has("tip " + tipKey);
        },
        kDeadlineMs);
}

// The room tips of `keys` a user was shown, oldest first.
QStringList roomTipsOf(const demo_test::ScriptedUser& user, const QStringList& keys) {
    QStringList shown;
    for (const QString& tip : user.values("room_tip")) {
        if (keys.contains(tip))
            shown << tip;
    }
    return shown;
}

// Waits until the user was shown `count` room tips of `keys`.
bool roomTipsShown(const demo_test::ScriptedUser& user, const QStringList& keys, int count) {
    return kivo_testing::waitUntil([&] { return roomTipsOf(user, keys).size() >= count; },
                                   kDeadlineMs);
}

// The notices of a right somebody changed, which nobody did at entry. Tips
// show one after another, so once a later one has shown, any told at entry
// would have shown before it.
const QStringList kRightsNotices{"member_has_been_banned_by_you",
                                 "member_has_been_remove_banned_by_you",
                                 "share_authotization_granted",
                                 "authorization_cancelled",
                                 "pen_authorization_open_by_host",
                                 "pen_authorization_recycle_by_host",
                                 "turn_on_mic_by_host",
                                 "turn_off_mic_by_host",
                                 "all_attendee_camera_off_by_host"};

// The pages the settings window offers outside a room, in list order.
const QString kJoinWindowSettingsRows =
    QStringLiteral("camera,audio,video_quality,record,accessibility");

// The last join result of a user who joined before: the next "join" line.
bool joinedAgainWith(const demo_test::ScriptedUser& user, const QString& code) {
    return user.lines().count("join 0") == 1 && user.lastValue("join") == code;
}

// Waits until a join asked again was refused with `code` and the tip of
// `tipKey` showed once more.
bool refusedAgainWith(const demo_test::ScriptedUser& user, const QString& code,
                      const QString& tipKey) {
    return kivo_testing::waitUntil(
        [&] { return joinedAgainWith(user, code) && user.lines().count("tip " + tipKey) == 2; },
        kDeadlineMs);
}

// Both in the class with their member lists open; then the teacher picks
// the removal of the student from its row's menu.
void removeTheStudent(demo_test::TwoClients& clients) {
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_NO_FATAL_FAILURE(openMemberLists(clients));
    clients.host().process->WriteLine(
        ("member_menu " + clients.studentUid() + " meeting_remove").toStdString());
}

TEST(ClassControlsEndToEnd, TheTeacherRemovesAStudentWhoIsToldAndCannotComeBack) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(removeTheStudent(clients));
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("member_confirmed"); }, kDeadlineMs))
        << host.report().toStdString();
    // The student is told: the room window closes with the removal tip.
    EXPECT_TRUE(windowClosedWith(student, 5, "room_kickout")) << student.report().toStdString();
    // The teacher's list no longer counts the student.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_leave " + clients.studentUid()) && captionCounts(host, 1); },
        kDeadlineMs))
        << host.report().toStdString();
    host.process->WriteLine("save removed");
    student.process->WriteLine("save removed");
    // A removed student's new join is refused with the removal tip, under
    // the same name and under another (a new user ID from the same device).
    int refusals = 0;
    for (const char* rejoin : {"rejoin", "rejoin Someone Else"}) {
        student.process->WriteLine(rejoin);
        ++refusals;
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] {
                return student.lines().count("join 4010005") == refusals &&
                       student.lines().count("tip room_kickout") == refusals + 1;
            },
            kDeadlineMs))
            << rejoin << "\n"
            << student.report().toStdString();
    }
    EXPECT_EQ(student.lines().count("join 0"), 1) << student.report().toStdString();
    EXPECT_FALSE(student.has("tip room_join_failed")) << student.report().toStdString();
    // The tips shown one after another stack, clear of the window's texts.
    EXPECT_TRUE(student.has("tips_clear 1")) << student.report().toStdString();
    EXPECT_TRUE(student.values("tips_clear").filter(QRegularExpression("^0")).isEmpty())
        << student.report().toStdString();
    student.process->WriteLine("save refused");
    EXPECT_EQ(host.lastValue("room_window"), "1");
    clients.stop();
}

// The join window's settings are its own every time they open: a join the
// services refused after a removal leaves no room behind, so the language
// row is there and no page of a room (its statistics) is.
TEST(ClassControlsEndToEnd, TheJoinWindowsSettingsAfterARefusedComeBackAreTheJoinWindowsOwn) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(removeTheStudent(clients));
    demo_test::ScriptedUser& student = clients.student();
    EXPECT_TRUE(windowClosedWith(student, 5, "room_kickout")) << student.report().toStdString();
    student.process->WriteLine("rejoin");
    ASSERT_TRUE(refusedAgainWith(student, "4010005", "room_kickout"))
        << student.report().toStdString();
    student.process->WriteLine("general_settings");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("general_settings_shown"); },
                                        kDeadlineMs))
        << student.report().toStdString();
    student.process->WriteLine("settings_rows");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !student.value("language_row").isEmpty(); }, kDeadlineMs))
        << student.report().toStdString();
    EXPECT_EQ(student.value("settings_rows"), kJoinWindowSettingsRows);
    EXPECT_TRUE(student.has("language_row 1")) << student.report().toStdString();
    student.process->WriteLine("save settings_after_refusal");
    clients.stop();
}

// A student who asks to come back the moment the teacher removes it, while
// its own room window still shows, is answered once the join window is
// back: refused with the removal tip, not left with a spinner for good.
TEST(ClassControlsEndToEnd, AStudentRetryingTheMomentItIsRemovedIsRefusedWithTheRemovalTip) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(removeTheStudent(clients));
    demo_test::ScriptedUser& student = clients.student();
    student.process->WriteLine("rejoin");
    EXPECT_TRUE(windowClosedWith(student, 5, "room_kickout")) << student.report().toStdString();
    EXPECT_TRUE(refusedAgainWith(student, "4010005", "room_kickout"))
        << student.report().toStdString();
    EXPECT_FALSE(student.has("tip room_join_failed")) << student.report().toStdString();
    clients.stop();
}

TEST(ClassControlsEndToEnd, EndingTheClassEndsItForEveryMemberAndTakesItOffTheList) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();

    host.process->WriteLine("end_room");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("end_clicked"); }, kDeadlineMs))
        << host.report().toStdString();
    // Every window closes with the ended tip.
    EXPECT_TRUE(windowClosedWith(student, 6, "room_ended")) << student.report().toStdString();
    // The teacher's list drops the ended class: nothing left to join.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("room_event 6") && host.lastValue("room_window") == "0" &&
                   host.lastValue("class_list") == "0";
        },
        kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(host.has("class_list 1")) << host.report().toStdString();
    host.process->WriteLine("save ended");
    // A join of the ended class is refused, and the tip says why.
    student.process->WriteLine("rejoin");
    EXPECT_TRUE(refusedAgainWith(student, "4010004", "room_ended"))
        << student.report().toStdString();
    student.process->WriteLine("save ended");
    clients.stop();
}

TEST(ClassControlsEndToEnd, ALockedClassRefusesAStudentUntilItIsUnlocked) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    ASSERT_NO_FATAL_FAILURE(openMemberLists(clients));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("lock_button") == "lock"; },
                                        kDeadlineMs))
        << host.report().toStdString();
    host.process->WriteLine("lock");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("lock_button") == "unlock"; },
                                        kDeadlineMs))
        << host.report().toStdString();

    std::unique_ptr<demo_test::ScriptedUser> late = clients.startStudent("late", "Cid");
    ASSERT_TRUE(late->process->started()) << late->process->error();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return late->has("join 4020003") && late->has("tip room_join_locked"); },
        kDeadlineMs))
        << late->report().toStdString();
    EXPECT_FALSE(late->has("join 0")) << late->report().toStdString();
    late->process->WriteLine("save locked");
    host.process->WriteLine("save locked");

    // Unlocked, the same student gets in and the teacher sees them join.
    host.process->WriteLine("lock");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("lock_button") == "lock"; },
                                        kDeadlineMs))
        << host.report().toStdString();
    late->process->WriteLine("rejoin");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return late->has("join 0") && host.has("member_join " + late->value("user")); },
        kDeadlineMs))
        << late->report().toStdString() << "\nhost: " << host.report().toStdString();
    late->stop();

    // A share re-fills every room window: the recording indicator stays
    // hidden there while nobody records.
    host.process->WriteLine("share_whiteboard");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("share_mode") == "2" &&
                   clients.student().lastValue("share_mode") == "2";
        },
        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("save shared");
    clients.student().process->WriteLine("save shared");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return !host.lines().filter("_shared_").isEmpty() &&
                   !clients.student().lines().filter("_shared_").isEmpty();
        },
        kDeadlineMs));
    for (demo_test::ScriptedUser* user : {&host, &clients.student()})
        EXPECT_FALSE(user->has("record_view 1")) << user->report().toStdString();
    clients.stop();
}

TEST(ClassControlsEndToEnd, ACoHostGetsTheRoleEverywhereAndLosesItAgain) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString studentUid = clients.studentUid();
    ASSERT_NO_FATAL_FAILURE(openMemberLists(clients));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lastValue("lock_button") == "hidden"; }, kDeadlineMs))
        << student.report().toStdString();

    // Co-host (role 4) in both lists, with the co-host's own room controls.
    host.process->WriteLine(
        ("member_menu " + studentUid + " member_list_set_assis_host_p").toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("member_picked member_list_set_assis_host_p") &&
                   host.has("member_role " + studentUid + " 4") &&
                   student.has("member_role " + studentUid + " 4") &&
                   student.lastValue("lock_button") == "lock";
        },
        kDeadlineMs))
        << clients.both();
    // Each entry names the member.
    const QString offered = host.lastValue("member_menu " + studentUid);
    EXPECT_TRUE(offered.contains("Bob") && !offered.contains("%1")) << offered.toStdString();
    host.process->WriteLine("save co_host");
    student.process->WriteLine("save co_host");

    // The menu now offers to take it back, which restores the attendee.
    host.process->WriteLine(
        ("member_menu " + studentUid + " member_list_unset_assis_host_p").toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("member_picked member_list_unset_assis_host_p") &&
                   host.lastValue("member_role " + studentUid) == "2" &&
                   student.lastValue("member_role " + studentUid) == "2" &&
                   student.lastValue("lock_button") == "hidden";
        },
        kDeadlineMs))
        << clients.both();
    clients.stop();
}

// A class whose room offers no lock: the teacher's list shows no lock, and
// neither does the list of a student made co-host, though both lists keep
// the room's other controls. A role alone never brings the lock.
TEST(ClassControlsEndToEnd, AClassWithoutTheLockOffersItToNobodyWhateverTheirRole) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_TRUE(local_services::call(clients.services(),
                                     QJsonObject{{"cmd", "room.lock_offered"}, {"value", false}})
                    .value("ok")
                    .toBool());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString studentUid = clients.studentUid();
    ASSERT_NO_FATAL_FAILURE(openMemberLists(clients));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("member_bar") == "shown" &&
                   student.lastValue("member_bar") == "hidden";
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(host.lastValue("lock_button"), "hidden") << host.report().toStdString();
    host.process->WriteLine("save_member_list no_lock");

    host.process->WriteLine(
        ("member_menu " + studentUid + " member_list_set_assis_host_p").toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.has("member_role " + studentUid + " 4") &&
                   student.lastValue("member_bar") == "shown";
        },
        kDeadlineMs))
        << clients.both();
    student.process->WriteLine("save_member_list co_host_no_lock");
    for (demo_test::ScriptedUser* user : {&host, &student}) {
        EXPECT_FALSE(user->has("lock_button lock")) << user->report().toStdString();
        EXPECT_EQ(user->lastValue("lock_button"), "hidden") << user->report().toStdString();
    }
    clients.stop();
}

// A member switch ("mic", "camera") as the local services keep it, by user ID.
QHash<QString, int> serviceSwitches(demo_test::TwoClients& clients, const QString& key) {
    QHash<QString, int> switches;
    const QJsonObject room = local_services::heldRoom(clients.services(), clients.roomId());
    for (const QJsonValue& member : room.value("members").toArray())
        switches.insert(member.toObject().value("uid").toVariant().toString(),
                        member.toObject().value(key).toInt());
    return switches;
}

// A student that leaves and is back at once, between two of the teacher's
// heartbeats, comes back with the switches its new join opened: the teacher
// muted everyone, the student turned its own microphone on again, and after
// its return the room's join switch keeps it off. The teacher's list shows
// that, not the microphone the student left with: the list's only news is
// the attendee list, where the student is under a new login.
TEST(ClassControlsEndToEnd, AStudentBackTheMomentItLeftIsListedWithTheSwitchesItCameBackWith) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString studentMic = "member_mic " + clients.studentUid();
    const auto studentMicIs = [&](const char* shown, int recorded) {
        return student.lastValue("own_mic") == shown && host.lastValue(studentMic) == shown &&
               serviceSwitches(clients, "mic").value(clients.studentUid()) == recorded;
    };
    ASSERT_NO_FATAL_FAILURE(openMemberLists(clients));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return studentMicIs("1", 2); }, kDeadlineMs))
        << clients.both();
    host.process->WriteLine("mute_all");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return studentMicIs("0", 1); }, kDeadlineMs))
        << clients.both();
    student.process->WriteLine("mic_click");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return studentMicIs("1", 2); }, kDeadlineMs))
        << clients.both();

    student.process->WriteLine("leave");
    student.process->WriteLine("confirm");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.lastValue("room_window") == "0"; },
                                        kDeadlineMs))
        << student.report().toStdString();
    student.process->WriteLine("rejoin");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lines().count("join 0") == 2 && student.lastValue("own_mic") == "0"; },
        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return studentMicIs("0", 1); }, kDeadlineMs))
        << clients.both();
    clients.stop();
}

// The teacher mutes everyone from the member list's bottom bar, which only
// the teacher's list shows: the student's own microphone goes off with the
// host's notice, the teacher's stays on; unmuting all turns the student's
// back on with its notice.
TEST(ClassControlsEndToEnd, MutingAllSilencesTheStudentButNotTheTeacherAndUnmutingAllUndoesIt) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString studentMic = "member_mic " + clients.studentUid();
    const QString hostMic = "member_mic " + clients.hostUid();
    ASSERT_NO_FATAL_FAILURE(openMemberLists(clients));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("member_bar") == "shown" &&
                   student.lastValue("member_bar") == "hidden" &&
                   host.lastValue(studentMic) == "1" && student.lastValue("own_mic") == "1" &&
                   host.lastValue("own_mic") == "1";
        },
        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("save_member_list bar");

    host.process->WriteLine("mute_all");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.has("mute_all_confirmed"); }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("own_mic") == "0" &&
                   student.has("room_tip turn_off_mic_by_host") &&
                   host.lastValue(studentMic) == "0" && student.lastValue(studentMic) == "0";
        },
        kDeadlineMs))
        << clients.both();
    // The service keeps it so, for whoever pulls the list later.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QHash<QString, int> mics = serviceSwitches(clients, "mic");
            return mics.value(clients.studentUid()) == 1 && mics.value(clients.hostUid()) == 2;
        },
        kDeadlineMs));
    host.process->WriteLine("save_member_list muted");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !host.lines().filter("member_list_muted").isEmpty(); }, kDeadlineMs));
    // The teacher's own microphone stays on, and the teacher is not told.
    EXPECT_EQ(host.lastValue("own_mic"), "1");
    EXPECT_EQ(host.lastValue(hostMic), "1");
    EXPECT_EQ(student.lastValue(hostMic), "1");
    EXPECT_FALSE(host.has("room_tip turn_off_mic_by_host")) << host.report().toStdString();

    host.process->WriteLine("unmute_all");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.has("unmute_all_confirmed"); }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.lastValue("own_mic") == "1" &&
                   student.has("room_tip turn_on_mic_by_host") &&
                   host.lastValue(studentMic) == "1" &&
                   serviceSwitches(clients, "mic").value(clients.studentUid()) == 2;
        },
        kDeadlineMs))
        << clients.both();
    const QJsonArray asked =
        local_services::roomRequests(clients.services(), "/meeting_room/set_room_info");
    QStringList mics;
    for (const QJsonValue& request : asked) {
        if (request.toObject().value("type").toInt() == 5)
            mics << QString::number(request.toObject().value("mic").toInt());
    }
    EXPECT_EQ(mics, QStringList({"1", "2"}));
    clients.stop();
}

// The bottom bar's more pop-up turns off every camera but the teacher's: the
// student's own goes off and every list shows it.
TEST(ClassControlsEndToEnd, TurningOffAllCamerasTurnsOffTheStudentsButNotTheTeachers) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString studentCamera = "member_camera " + clients.studentUid();
    ASSERT_NO_FATAL_FAILURE(openMemberLists(clients));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue(studentCamera) == "1" && student.lastValue("own_camera") == "1" &&
                   host.lastValue("own_camera") == "1";
        },
        kDeadlineMs))
        << clients.both();

    host.process->WriteLine("cameras_off");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.has("cameras_off_confirmed"); }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QHash<QString, int> cameras = serviceSwitches(clients, "camera");
            return student.lastValue("own_camera") == "0" &&
                   student.has("room_tip all_attendee_camera_off_by_host") &&
                   host.lastValue(studentCamera) == "0" &&
                   cameras.value(clients.studentUid()) == 1 &&
                   cameras.value(clients.hostUid()) == 2;
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(host.lastValue("own_camera"), "1");
    EXPECT_EQ(student.lastValue("member_camera " + clients.hostUid()), "1");
    clients.stop();
}

// The chat box's switch of the room's chat, worked from the teacher's send
// box: the student's box takes no text while chat is forbidden, and a line
// tried then reaches nobody; allowed again, the student's line arrives. The
// student is told each switch (`told`: the forbidding's notice, then the
// allowing's), and nothing of the room's chat or the own rights at entry.
void forbidAndAllowChat(demo_test::TwoClients& clients, const QStringList& told) {
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString open = QStringLiteral("1 send_message_placeholder");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_box") == open && student.lastValue("chat_box") == open; },
        kDeadlineMs))
        << clients.both();

    host.process->WriteLine("chat_switch");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("chat_switched"); }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return student.lastValue("chat_box") == "0 chat_disabled_by_host_tips"; },
        kDeadlineMs))
        << student.report().toStdString();
    // The teacher still speaks to the class.
    EXPECT_EQ(host.lastValue("chat_box"), open);
    student.process->WriteLine("chat hush");
    host.process->WriteLine("save chat_forbidden");
    student.process->WriteLine("save chat_forbidden");

    host.process->WriteLine("chat_switch");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lines().count("chat_switched") == 2; },
                                        kDeadlineMs))
        << host.report().toStdString();
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return student.lastValue("chat_box") == open; }, kDeadlineMs))
        << student.report().toStdString();
    student.process->WriteLine("chat hello");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("\"hello\""); }, kDeadlineMs))
        << host.report().toStdString();
    // The line tried while forbidden never went out.
    EXPECT_FALSE(host.lastValue("chat_lines").contains("hush")) << host.report().toStdString();
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/im/send_message").size(), 1);

    const QStringList chatNotices = told + QStringList{"control_allow_on_chat_enable_tips",
                                                       "control_allow_on_chat_disable_tips",
                                                       "live_member_list_allow_audience_chat_already",
                                                       "live_member_list_forbid_audience_chat_already"};
    EXPECT_TRUE(roomTipsShown(student, told, 2)) << student.report().toStdString();
    EXPECT_EQ(roomTipsOf(student, chatNotices), told) << student.report().toStdString();
    EXPECT_EQ(roomTipsOf(student, kRightsNotices), QStringList())
        << student.report().toStdString();
}

TEST(ClassControlsEndToEnd, ForbiddenChatClosesTheStudentsSendBoxUntilTheTeacherAllowsIt) {
    demo_test::TwoClients clients(languageEnvironment());
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_NO_FATAL_FAILURE(
        forbidAndAllowChat(clients, {"chat_disabled_by_host_tips", "chat_enabled_by_host_tips"}));

    // A student who comes later reads the line from the room's history.
    std::unique_ptr<demo_test::ScriptedUser> late = clients.startStudent("late", "Cid");
    ASSERT_TRUE(late->process->started()) << late->process->error();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return late->lastValue("chat_lines").contains("\"hello\""); }, kDeadlineMs))
        << late->report().toStdString();
    late->stop();
    clients.stop();
}

// A large class tells its members the switch in its own room broadcast.
TEST(ClassControlsEndToEnd, ALargeClassesForbiddenChatClosesTheStudentsSendBoxToo) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return clients.host().has("started"); }, kDeadlineMs))
        << clients.host().report().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        forbidAndAllowChat(clients, {"live_member_list_forbid_audience_chat_by_host",
                                     "live_member_list_allow_audience_chat_by_host"}));
    clients.stop();
}

// A large class's teacher silences one student from the member list: that
// student's send box closes with the banned tip until the teacher allows
// the student again.
TEST(ClassControlsEndToEnd, ALargeClassesSilencedStudentCannotChatUntilAllowedAgain) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString studentUid = clients.studentUid();
    const QString open = QStringLiteral("1 send_message_placeholder");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("started") && student.lastValue("chat_box") == open; }, kDeadlineMs))
        << clients.both();
    // The large class's list has a caption of its own: its rows are enough.
    host.process->WriteLine("members");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.has("member_row " + studentUid); }, kDeadlineMs))
        << host.report().toStdString();

    host.process->WriteLine(("member_menu " + studentUid + " member_banned").toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("member_picked member_banned") &&
                   student.lastValue("chat_box") == "0 member_has_been_banned_by_you";
        },
        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("save silenced");
    student.process->WriteLine("save silenced");

    host.process->WriteLine(("member_menu " + studentUid + " member_remove_banned").toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("member_picked member_remove_banned") &&
                   student.lastValue("chat_box") == open;
        },
        kDeadlineMs))
        << clients.both();
    const QList<QStringList> menus = menusOffered(host);
    ASSERT_EQ(menus.size(), 2) << host.report().toStdString();
    const QStringList chat = chatEntries();
    ASSERT_EQ(chat.size(), 2);
    EXPECT_TRUE(menus.at(0).contains(chat.at(0))) << menus.at(0).join('|').toStdString();
    EXPECT_FALSE(menus.at(0).contains(chat.at(1))) << menus.at(0).join('|').toStdString();
    EXPECT_TRUE(menus.at(1).contains(chat.at(1))) << menus.at(1).join('|').toStdString();
    EXPECT_FALSE(menus.at(1).contains(chat.at(0))) << menus.at(1).join('|').toStdString();
    student.process->WriteLine("chat hello");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("chat_lines").contains("\"hello\""); }, kDeadlineMs))
        << host.report().toStdString();
    // Told of the ban and of the allowing, and of nothing at entry.
    const QStringList told{"member_has_been_banned_by_you",
                           "member_has_been_remove_banned_by_you"};
    EXPECT_TRUE(roomTipsShown(student, told, 2)) << student.report().toStdString();
    EXPECT_EQ(roomTipsOf(student, kRightsNotices), told) << student.report().toStdString();
    clients.stop();
}

// A large class's teacher records on the server: the service takes the
// start and the stop, and the room's timer shows while it records.
TEST(ClassControlsEndToEnd, TheTeachersServerRecordingStartsShowsItsTimerAndStops) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("started") && host.lastValue("record_view") == "0"; }, kDeadlineMs))
        << host.report().toStdString();
    const auto recording = [&] {
        return local_services::heldRoom(clients.services(), clients.roomId()).value("recording");
    };

    host.process->WriteLine("record");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("record_view") == "1" && recording().isObject(); },
        kDeadlineMs))
        << host.report().toStdString();
    const QJsonObject started = recording().toObject();
    EXPECT_EQ(started.value("uid").toVariant().toString(), clients.hostUid());
    EXPECT_EQ(started.value("streams").toArray().size(), 1);
    host.process->WriteLine("save recording");

    // Stopped from the same tool, once confirmed.
    host.process->WriteLine("record");
    host.process->WriteLine("confirm");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("record_view") == "0" && recording().isNull(); }, kDeadlineMs))
        << host.report().toStdString();
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/record/stop").size(), 1);
    clients.stop();
}

// The teacher's toolbox timer is the class's: the student's window shows the
// same panel, its count-down and its closing.
TEST(ClassControlsEndToEnd, TheTeachersTimerShowsRunsAndClosesInTheStudentsWindow) {
    demo_test::TwoClients clients(languageEnvironment(), {}, {"5", "start"});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("started"); }, kDeadlineMs))
        << host.report().toStdString();
    // Waits until the user's timer page shows a time beginning with `time`
    // and a status line that is (or is not) empty.
    const auto timerShows = [&](const demo_test::ScriptedUser& user, const QString& time,
                                bool withStatus) {
        return kivo_testing::waitUntil(
            [&] {
                const QString shown = user.lastValue("tool_text timer");
                return user.lastValue("tool_panel timer") == "1" && shown.startsWith(time) &&
                       shown.section('|', 1).isEmpty() != withStatus;
            },
            kDeadlineMs);
    };

    host.process->WriteLine("toolbox timer");
    // The student's page waits for the teacher, in the student's language.
    EXPECT_TRUE(timerShows(host, "05:00|", false)) << host.report().toStdString();
    EXPECT_TRUE(timerShows(student, "00:00|", true)) << student.report().toStdString();
    host.process->WriteLine("save timer_opened");
    student.process->WriteLine("save timer_opened");

    host.process->WriteLine("tool_click timer start");
    EXPECT_TRUE(timerShows(student, "04:5", false)) << student.report().toStdString();
    EXPECT_TRUE(timerShows(host, "04:5", false)) << host.report().toStdString();
    host.process->WriteLine("save timer_running");
    student.process->WriteLine("save timer_running");

    // Back in the class, the student finds it running. (A student's leave
    // question is confirmed.)
    student.process->WriteLine("leave");
    student.process->WriteLine("confirm");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return student.has("confirmed") && student.lastValue("room_window") == "0" &&
                   student.lastValue("tool_panel timer") == "0";
        },
        kDeadlineMs))
        << student.report().toStdString();
    student.process->WriteLine("rejoin");
    EXPECT_TRUE(timerShows(student, "04:", false)) << student.report().toStdString();

    // Closed by the teacher, once confirmed: gone from both windows.
    host.process->WriteLine("tool_click timer close");
    host.process->WriteLine("confirm");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.lastValue("tool_panel timer") == "0" &&
                   student.lastValue("tool_panel timer") == "0";
        },
        kDeadlineMs))
        << clients.both();
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/large_room/plugin/timer_close")
                  .size(),
              1);
    clients.stop();
}

}  // namespace
