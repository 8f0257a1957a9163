// The room's notices as its members read them, end to end on two demo
// clients and the local services: when the real-time links break, the
// reconnect notice lies whole above the tiles, on a plate of its own, its
// busy sign whole, in each language; a notice over the room leaves the tiles' buttons clear;
// the end of the class, told over the join window and again when a join of
// it is refused, leaves the window's heading, fields and buttons clear and
// reads in the middle of the window; a removal and the end of the class
// read in the client's language.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <string>

#include <signal.h>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

class ReconnectNoticeEndToEnd : public ::testing::TestWithParam<const char*> {};

// In each language.
TEST_P(ReconnectNoticeEndToEnd, TheReconnectNoticeLiesWholeAboveTheTilesOnItsOwnPlate) {
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=" + std::string(GetParam())});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    // Three members: a grid of four cells, one empty, whose middle is where
    // the tiles' buttons are.
    std::unique_ptr<demo_test::ScriptedUser> third;
    ASSERT_NO_FATAL_FAILURE(clients.joinThird("Cid", &third));
    // The links break and the services stop answering: the client keeps
    // trying, and its notice stays until they answer again.
    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    const bool told = kivo_testing::waitUntil(
        [&] { return !host.value("reconnect_notice").isEmpty(); }, kDeadlineMs);
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(told) << clients.both();
    const QString notice = host.value("reconnect_notice");
    const QString sound = QStringLiteral("whole=1 above=1 backing=1 spinner=1 ");
    EXPECT_TRUE(notice.startsWith(sound) && notice.size() > sound.size())
        << notice.toStdString() << "\n" << clients.both();
    if (QString::fromLatin1(GetParam()) == QLatin1String("zh_CN")) {
        EXPECT_EQ(notice.mid(sound.size()), QString::fromUtf8("网络已断开，正在重新连接…"));
    }
    third->stop();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         ReconnectNoticeEndToEnd,
                         ::testing::Values("zh_CN", "zh_TW", "en", "ja", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

struct ClassEndTexts {
    const char* language;
    const char* removed;
    const char* ended;
};

void PrintTo(const ClassEndTexts& texts, std::ostream* out) {
    *out << texts.language;
}

class ClassEndNoticesEndToEnd : public ::testing::TestWithParam<ClassEndTexts> {};

// A removed member and, once the teacher ends the class for everyone, the
// others read the notice in the client's language.
TEST_P(ClassEndNoticesEndToEnd, TheRemovalAndTheEndOfTheClassReadInTheClientsLanguage) {
    const ClassEndTexts texts = GetParam();
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=" + std::string(texts.language)});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    std::unique_ptr<demo_test::ScriptedUser> third = clients.startStudent("third", "Cid");
    ASSERT_TRUE(third->process->started()) << third->process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return third->has("join 0"); }, kDeadlineMs))
        << third->report().toStdString();
    const QString thirdUid = third->value("user");

    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("member_row " + thirdUid); },
                                        kDeadlineMs))
        << host.report().toStdString();
    host.process->WriteLine(("member_menu " + thirdUid + " meeting_remove").toStdString());
    const QString removed = QString::fromUtf8(texts.removed);
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !third->values("tip_place").filter(removed).isEmpty(); }, kDeadlineMs))
        << third->report().toStdString();

    host.process->WriteLine("end_room");
    const QString ended = QString::fromUtf8(texts.ended);
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !student.values("tip_place").filter(ended).isEmpty(); }, kDeadlineMs))
        << student.report().toStdString();
    third->stop();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Languages,
    ClassEndNoticesEndToEnd,
    ::testing::Values(ClassEndTexts{"zh_CN", "你已被移出教室", "课程已结束"},
                      ClassEndTexts{"zh_TW", "您已被移出教室", "課程已結束"},
                      ClassEndTexts{"en", "You've been removed from the class.",
                                    "The class has ended."},
                      ClassEndTexts{"ja", "教室から退出させられました", "授業は終了しました"},
                      ClassEndTexts{"ko", "교실에서 내보내졌습니다", "수업이 종료되었습니다"}),
    [](const ::testing::TestParamInfo<ClassEndTexts>& info) {
        return std::string(info.param.language);
    });

class ClassEndedNoticeCentredEndToEnd : public ::testing::TestWithParam<ClassEndTexts> {};

// The student's join window, back when the teacher ends the class, tells
// it with the notice and its text both in the middle of the window's width.
TEST_P(ClassEndedNoticeCentredEndToEnd, TheClassEndedNoticeAndItsTextAreCentredOnTheWindow) {
    const ClassEndTexts texts = GetParam();
    demo_test::TwoClients clients({"DEMO_E2E_LANGUAGE=" + std::string(texts.language)});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& student = clients.student();
    clients.host().process->WriteLine("end_room");
    const QString ended = QString::fromUtf8(texts.ended);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !student.values("tip_centred").filter(ended).isEmpty(); }, kDeadlineMs))
        << student.report().toStdString();
    EXPECT_EQ(student.values("tip_centred").filter(ended), QStringList("1 " + ended))
        << student.report().toStdString();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Languages,
    ClassEndedNoticeCentredEndToEnd,
    ::testing::Values(ClassEndTexts{"zh_CN", "", "课程已结束"},
                      ClassEndTexts{"en", "", "The class has ended."}),
    [](const ::testing::TestParamInfo<ClassEndTexts>& info) {
        return std::string(info.param.language);
    });

TEST(RoomNoticesEndToEnd, ANoticeOverTheRoomLeavesTheTilesButtonsClear) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    ASSERT_TRUE(clients.waitPaintingEachOther()) << clients.both();
    // Two tiles side by side: the top middle of the student's window is
    // where the left one's buttons are. The host mutes everyone from its
    // member list; the student is told.
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_bar") == "shown"; },
                                        kDeadlineMs))
        << host.report().toStdString();
    const int before = student.values("room_notice").size();
    host.process->WriteLine("mute_all");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.values("room_notice").size() > before; }, kDeadlineMs))
        << clients.both();
    for (const demo_test::ScriptedUser* user : {&host, &student}) {
        for (const QString& placement : user->values("room_notice"))
            EXPECT_TRUE(placement.startsWith("clear ")) << placement.toStdString();
    }
    clients.stop();
}

TEST(RoomNoticesEndToEnd, TheClassEndedNoticeLeavesTheJoinWindowsHeadingFieldsAndButtonsClear) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const QString ended = QString::fromUtf8("课程已结束");
    host.process->WriteLine("end_room");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.values("tip_place").filter(ended).size() == 1; }, kDeadlineMs))
        << clients.both();
    // A join of the ended class is refused: told again, below the first.
    student.process->WriteLine("rejoin");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return student.values("tip_place").filter(ended).size() == 2; }, kDeadlineMs))
        << student.report().toStdString();
    for (const QString& placement : student.values("tip_place"))
        EXPECT_TRUE(placement.startsWith("clear ")) << placement.toStdString();
    student.process->WriteLine("save ended");
    clients.stop();
}

}  // namespace
