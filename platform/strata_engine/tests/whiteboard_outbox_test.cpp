// A member's numbered board changes across links: a state replaces the one
// before it only while no link has carried that one, since a server may have
// taken a number from a link that then broke.
#include "platform/strata_engine/src/whiteboard_outbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace strata {
namespace whiteboard {
namespace {

// Item 7 on board 1 with `count` points.
BoardChange Stroke(size_t count) {
    BoardChange change;
    change.board = 1;
    change.item.gid = 7;
    for (size_t i = 0; i < count; ++i) {
        change.item.points.push_back(FractionPoint{0.1 * static_cast<double>(i), 0.1});
    }
    return change;
}

std::vector<std::string> Expected(std::vector<std::pair<size_t, uint64_t>> states) {
    std::vector<std::string> messages;
    for (const auto& state : states) {
        messages.push_back(BoardChangeJson(Stroke(state.first), state.second));
    }
    return messages;
}

TEST(WhiteboardOutboxTest, AStateNotSentYetReplacesTheOneBeforeIt) {
    BoardOutbox outbox;
    outbox.Reset("r1", "a", 4);
    outbox.Add(Stroke(1));
    outbox.Add(Stroke(2));
    EXPECT_EQ(outbox.TakeUnsent(), Expected({{2, 5}}));
    outbox.Add(Stroke(3));
    EXPECT_EQ(outbox.TakeUnsent(), Expected({{3, 6}}));
    EXPECT_TRUE(outbox.TakeUnsent().empty());
}

// Sent on a link that broke; the next link's server says it took up to 4,
// but the broken link's 5 may still reach it.
TEST(WhiteboardOutboxTest, AStateSentOnABrokenLinkIsSentAgainAndALaterOneGetsANewNumber) {
    BoardOutbox outbox;
    outbox.Reset("r1", "a", 4);
    outbox.Add(Stroke(1));
    ASSERT_EQ(outbox.TakeUnsent(), Expected({{1, 5}}));
    outbox.Rejoined(4);
    outbox.Add(Stroke(2));
    EXPECT_EQ(outbox.TakeUnsent(), Expected({{1, 5}, {2, 6}}));
    outbox.Taken(6);
    EXPECT_TRUE(outbox.Untaken().empty());
}

TEST(WhiteboardOutboxTest, NumbersGoOnFromTheServersAndWhatItTookIsNotSentAgain) {
    BoardOutbox outbox;
    outbox.Reset("r1", "a", 0);
    outbox.Add(Stroke(1));
    BoardChange other = Stroke(1);
    other.item.gid = 8;
    outbox.Add(other);
    ASSERT_EQ(outbox.TakeUnsent().size(), 2u);
    outbox.Rejoined(1);
    EXPECT_EQ(outbox.TakeUnsent(), std::vector<std::string>{BoardChangeJson(other, 2)});
    outbox.Rejoined(9);
    outbox.Add(Stroke(4));
    EXPECT_EQ(outbox.TakeUnsent(), Expected({{4, 10}}));
}

}  // namespace
}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
