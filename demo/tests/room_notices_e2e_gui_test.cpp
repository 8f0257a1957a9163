// The room's notices as its members read them, end to end on two demo
// clients and the local services: when the real-time links break, the
// reconnect notice lies whole above the tiles, on a plate of its own, its
// busy sign whole.
#include <gtest/gtest.h>

#include <QString>

#include <memory>

#include <signal.h>

#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

TEST(RoomNoticesEndToEnd, TheReconnectNoticeLiesWholeAboveTheTilesOnItsOwnPlate) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    // Three members: a grid of four cells, one empty, whose middle is where
    // the tiles' buttons are.
    std::unique_ptr<demo_test::ScriptedUser> third = clients.startStudent("third", "Cid");
    ASSERT_TRUE(third->process->started()) << third->process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return third->has("join 0"); }, kDeadlineMs))
        << third->report().toStdString();
    const QString thirdUid = third->value("user");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host.has("paints " + clients.studentUid()) && host.has("paints " + thirdUid);
        },
        kDeadlineMs))
        << clients.both();
    // The links break and the services stop answering: the client keeps
    // trying, and its notice stays until they answer again.
    clients.services().Call(R"({"cmd": "relay.drop_links"})");
    ASSERT_EQ(kill(clients.services().pid(), SIGSTOP), 0);
    const bool told = kivo_testing::waitUntil(
        [&] { return !host.value("reconnect_notice").isEmpty(); }, kDeadlineMs);
    ASSERT_EQ(kill(clients.services().pid(), SIGCONT), 0);
    ASSERT_TRUE(told) << clients.both();
    EXPECT_EQ(host.value("reconnect_notice").toStdString(), "whole=1 above=1 backing=1 spinner=1 " +
                                                               QString::fromUtf8("网络已断开，正在重新连接…").toStdString())
        << clients.both();
    third->stop();
    clients.stop();
}

}  // namespace
