// One client's attends and quits, one at a time in the order asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datacenter/kernel/modules/room/room_membership_order.h"

namespace {

using KIVO::RoomMembershipOrder;

// Calls that record their sending and keep their `done`.
struct Calls {
    std::vector<std::string> sent;
    std::vector<RoomMembershipOrder::Done> done;

    RoomMembershipOrder::Send call(const std::string& name) {
        return [this, name](RoomMembershipOrder::Done finish) {
            sent.push_back(name);
            done.push_back(std::move(finish));
        };
    }
};

TEST(RoomMembershipOrderTest, EachCallGoesOnceTheOneBeforeItIsAnsweredAndASecondAnswerCountsNot) {
    RoomMembershipOrder order;
    Calls calls;
    order.Run(calls.call("quit"));
    order.Run(calls.call("attend"));
    order.Run(calls.call("quit 2"));
    EXPECT_EQ(calls.sent, (std::vector<std::string>{"quit"}));
    EXPECT_TRUE(order.Busy());
    calls.done[0]();
    EXPECT_EQ(calls.sent, (std::vector<std::string>{"quit", "attend"}));
    // The first call's answer again, while the second is out: nothing goes.
    calls.done[0]();
    EXPECT_EQ(calls.sent.size(), 2u);
    calls.done[1]();
    calls.done[2]();
    EXPECT_EQ(calls.sent, (std::vector<std::string>{"quit", "attend", "quit 2"}));
    EXPECT_FALSE(order.Busy());
    // Answered at once, inside its own sending: the next goes at once too.
    order.Run([&calls](RoomMembershipOrder::Done finish) {
        calls.sent.push_back("at once");
        finish();
    });
    order.Run(calls.call("after"));
    EXPECT_EQ(calls.sent.back(), "after");
}

TEST(RoomMembershipOrderTest, ForgottenCallsNeverGoAndTheirAnswersMoveNothing) {
    RoomMembershipOrder order;
    Calls calls;
    order.Run(calls.call("out"));
    order.Run(calls.call("waiting"));
    order.Forget();
    EXPECT_FALSE(order.Busy());
    order.Run(calls.call("next"));
    order.Run(calls.call("behind"));
    EXPECT_EQ(calls.sent, (std::vector<std::string>{"out", "next"}));
    // The forgotten call's late answer is not the one out.
    calls.done[0]();
    EXPECT_EQ(calls.sent, (std::vector<std::string>{"out", "next"}));
    calls.done[1]();
    EXPECT_EQ(calls.sent, (std::vector<std::string>{"out", "next", "behind"}));
}

}  // namespace
