// What the recording's indicator and notices tell the host, end to end on a
// demo client and the local services: the time shown is the recording's own
// also after the client stood still (stopped for some seconds, as a loaded
// or suspended machine stops it), and a large class's recording on the
// server is told as a meeting room's local one is: its indicator, a notice
// when it starts and one when it ends, in the client's language; a start
// before the class has begun is refused with a sentence.
#include <gtest/gtest.h>

#include <signal.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "fixtures/shown_time.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// Long enough to tell a stalled count from a second of difference, short of
// the services' silence limit, so that the host stays in its room.
constexpr int kStallMs = 6000;

using Reading = demo_test::ShownTime;
using demo_test::startShownBy;

// The recording's time as the host's indicator shows it now.
Reading recordTime(demo_test::ScriptedUser& user) {
    return demo_test::shownTime(user, QStringLiteral("record_time"));
}

// The text of the host's first notice with that key; "" before one showed.
QString tipOf(const demo_test::ScriptedUser& host, const QString& key) {
    const QStringList tips = host.values("record_tip").filter(QRegularExpression("^" + key + ' '));
    return tips.isEmpty() ? QString() : tips.first().section(' ', 1);
}

TEST(RecordingTimeEndToEnd, AClientThatStoodStillShowsTheRecordingsTimeAtTheNextTick) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({"1"}, "en"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    host.process->WriteLine("record toolbar");
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return host.lastValue("record_state") == "1"; }, kDeadlineMs))
        << lone.report();
    Reading before;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            before = recordTime(host);
            return before.seconds >= 1;
        },
        kDeadlineMs))
        << lone.report();

    // The stall's length is the point here.
    ASSERT_TRUE(host.process->Signal(SIGSTOP));
    kivo_testing::spinFor(kStallMs);
    ASSERT_TRUE(host.process->Signal(SIGCONT));

    // Once a tick came after the stall, the time shown places the start
    // where it was before, within a second and a tick's lateness.
    Reading after;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            after = recordTime(host);
            return after.seconds > before.seconds &&
                   std::llabs(startShownBy(after) - startShownBy(before)) < 1500;
        },
        kivo_testing::kStepDeadlineMs))
        << "before " << before.seconds << " s at " << before.readAtMs << ", now "
        << host.lastValue("record_time").toStdString() << "\n"
        << lone.report();
    EXPECT_GE(after.seconds, before.seconds + kStallMs / 1000);

    host.process->WriteLine("stop_record toolbar");
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("record_state") == "0" && host.lastValue("record_timer") == "0"; },
        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(recordTime(host).seconds, -1) << "no time shows once it stopped";
    lone.stop();
}

class LargeClassRecordingEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(LargeClassRecordingEndToEnd, TheTeachersRecordingShowsItsIndicatorAndTellsItsStartAndEnd) {
    const char* language = GetParam();
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({"5", "start"}, language));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("class begun"); }, kDeadlineMs))
        << lone.report();

    host.process->WriteLine("record toolbar");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("record_state") == "1" && host.lastValue("record_timer") == "1"; },
        kDeadlineMs))
        << lone.report();
    // Told behind the notices of the class's start, in the language.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tipOf(host, "start_record").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_TRUE(demo_test::inLanguage(tipOf(host, "start_record"), language)) << lone.report();
    EXPECT_NE(host.lastValue("record_button"), host.value("record_button")) << lone.report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return recordTime(host).seconds >= 1; }, kDeadlineMs))
        << lone.report();

    host.process->WriteLine("stop_record toolbar");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("record_question").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_TRUE(demo_test::inLanguage(host.value("record_question"), language)) << lone.report();
    // The end is told as a meeting room's is, once.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tipOf(host, "end_record").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_TRUE(demo_test::inLanguage(tipOf(host, "end_record"), language)) << lone.report();
    EXPECT_EQ(host.lastValue("record_state"), "0");
    EXPECT_EQ(host.lastValue("record_timer"), "0");
    EXPECT_EQ(host.lastValue("record_button"), host.value("record_button"));
    EXPECT_TRUE(host.values("record_tip").filter(QRegularExpression("^record_error_occured ")).isEmpty())
        << lone.report();
    lone.stop();
}

// Before the class has begun there is nothing to record yet: the press is
// answered with a sentence, nothing starts on the services, and the record
// button still offers to record.
TEST_P(LargeClassRecordingEndToEnd, ARecordingBeforeTheClassBeganIsRefusedWithASentence) {
    const char* language = GetParam();
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({"5"}, language));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("class not_begun"); }, kDeadlineMs))
        << lone.report();
    host.process->WriteLine("record toolbar");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !tipOf(host, "tool_record_failed_room_not_start").isEmpty(); }, kDeadlineMs))
        << lone.report();
    EXPECT_TRUE(demo_test::inLanguage(tipOf(host, "tool_record_failed_room_not_start"), language))
        << lone.report();
    EXPECT_TRUE(host.values("record_state").filter("1").isEmpty()) << lone.report();
    EXPECT_EQ(local_services::roomRequests(*lone.services, "/record/start").size(), 0);
    EXPECT_EQ(host.lastValue("record_button"), host.value("record_button"));
    EXPECT_EQ(host.lastValue("record_timer"), "0");
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, LargeClassRecordingEndToEnd, ::testing::Values("zh_CN", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
