// A played stream's relay audio: blocks leave in the order they came, a
// stream starts once 20 ms gathered and pauses when it runs dry, and more
// than 200 ms waiting loses the oldest.
#include "platform/strata_engine/src/relay_audio_inbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivo {
namespace strata {
namespace {

// `count` samples counting up from `first`.
std::vector<int16_t> Ramp(int first, size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(first + static_cast<int>(i));
    return samples;
}

void Push(RelayAudioInbox* inbox, const std::vector<int16_t>& samples) {
    inbox->Push("s", samples.data(), samples.size(), kEngineSampleRate, 1);
}

TEST(RelayAudioInboxTest, BlocksLeaveInOrderOnceTwentyMillisecondsGathered) {
    RelayAudioInbox& inbox = RelayAudioInbox::Get();
    inbox.ClearAll();
    std::vector<int16_t> block(kBlockSamples);
    EXPECT_FALSE(inbox.Pop("s", block.data()));
    Push(&inbox, Ramp(0, kBlockSamples));
    EXPECT_FALSE(inbox.Pop("s", block.data())) << "plays before 20 ms gathered";
    Push(&inbox, Ramp(kBlockSamples, 2 * kBlockSamples));
    for (int number = 0; number < 3; ++number) {
        ASSERT_TRUE(inbox.Pop("s", block.data())) << number;
        EXPECT_EQ(block, Ramp(number * kBlockSamples, kBlockSamples)) << number;
    }
    // Dry: it waits for 20 ms again, a single block does not restart it.
    EXPECT_FALSE(inbox.Pop("s", block.data()));
    Push(&inbox, Ramp(5000, kBlockSamples));
    EXPECT_FALSE(inbox.Pop("s", block.data()));
    Push(&inbox, Ramp(5000 + kBlockSamples, kBlockSamples));
    ASSERT_TRUE(inbox.Pop("s", block.data()));
    EXPECT_EQ(block, Ramp(5000, kBlockSamples));
    inbox.ClearAll();
}

TEST(RelayAudioInboxTest, MoreThanTwoHundredMillisecondsLosesTheOldest) {
    RelayAudioInbox& inbox = RelayAudioInbox::Get();
    inbox.ClearAll();
    Push(&inbox, Ramp(0, 21 * kBlockSamples));
    std::vector<int16_t> block(kBlockSamples);
    ASSERT_TRUE(inbox.Pop("s", block.data()));
    EXPECT_EQ(block, Ramp(kBlockSamples, kBlockSamples));
    inbox.ClearAll();
}

}  // namespace
}  // namespace strata
}  // namespace kivo
