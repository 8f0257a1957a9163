// A reconnect in the middle of the teacher's screen share, end to end on
// demo clients and the local services: what the break closed opens again
// from the floating bar the way it opened before.
#include <gtest/gtest.h>

#include <QString>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

int count(const demo_test::ScriptedUser& user, const QString& line) {
    return user.lines().count(line);
}

// Both links break and come back; returns once the host is in again.
void breakTheLinks(demo_test::TwoClients& clients) {
    demo_test::ScriptedUser& host = clients.host();
    const int reconnects = count(host, "room_event 3");
    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return count(host, "room_event 3") > reconnects; },
                                        kDeadlineMs))
        << clients.both();
}

// The break hid the member list the floating bar had opened; the bar's
// member button must not go on pressed, or the next press only "closes" it.
TEST(ReconnectWhileSharingEndToEnd, TheMemberListClosedByABreakOpensAgainFromTheFloatingBar) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    host.process->WriteLine("share_screen");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("screen_sharing") == "1"; },
                                        kDeadlineMs))
        << clients.both();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; },
                                        kDeadlineMs))
        << clients.both();

    ASSERT_NO_FATAL_FAILURE(breakTheLinks(clients));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "0"; },
                                        kDeadlineMs))
        << clients.both();
    ASSERT_EQ(host.lastValue("screen_sharing"), "1") << clients.both();

    host.process->WriteLine("members");
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; },
                                        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has("member_row " + clients.studentUid()); }, kDeadlineMs))
        << clients.both();
    clients.stop();
}

}  // namespace
