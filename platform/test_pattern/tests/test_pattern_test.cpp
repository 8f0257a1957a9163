// The generated media: a shared frame never changes under its holder while
// later frames are painted, a frame does not depend on those before it, and
// the tone keeps its pitch, level and phase however its blocks are cut.
#include "platform/test_pattern/test_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kivo {
namespace strata {
namespace {

TEST(TestPatternTest, ASharedFrameStaysAsItWasWhileLaterFramesArePainted) {
    TestPattern pattern("stream-a", 64, 36);
    const std::vector<unsigned char>& painted = pattern.Paint(1);
    const std::vector<unsigned char> first = painted;
    std::shared_ptr<const unsigned char> held = pattern.Share();
    EXPECT_EQ(held.get(), painted.data());  // a share is the frame itself, not a copy

    const std::vector<unsigned char>& second = pattern.Paint(2);
    EXPECT_NE(second.data(), held.get());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), held.get()));
    // The copy carries on from frame 1 as the buffer itself would have.
    TestPattern alone("stream-a", 64, 36);
    alone.Paint(1);
    EXPECT_EQ(second, alone.Paint(2));

    // Once no share is held, frames are painted in the same buffer again.
    const unsigned char* const firstBuffer = held.get();
    held.reset();
    // Takes whatever buffer the pattern let go, so that only a buffer it
    // kept can come back below.
    const std::vector<unsigned char> taken(first.size());
    const unsigned char* buffer = pattern.Paint(3).data();
    EXPECT_EQ(pattern.Paint(4).data(), buffer);
    EXPECT_EQ(FrameNumberOf(buffer), 4u);

    // A link that holds every frame until the next is painted: the frames
    // take turns in two buffers, each share keeping its own frame.
    held = pattern.Share();
    const std::vector<unsigned char>& fifth = pattern.Paint(5);
    EXPECT_EQ(fifth.data(), firstBuffer);
    EXPECT_EQ(FrameNumberOf(held.get()), 4u);
    held = pattern.Share();
    EXPECT_EQ(pattern.Paint(6).data(), buffer);
    EXPECT_EQ(FrameNumberOf(held.get()), 5u);
    for (uint32_t number = 3; number <= 6; ++number)
        alone.Paint(number);
    EXPECT_EQ(pattern.Paint(7), alone.Paint(7));
}

TEST(TestPatternTest, AFrameLooksTheSameWhateverFramesWerePaintedBeforeIt) {
    // The bar and the digits move and shrink between these frames: what an
    // earlier frame drew must be gone from the buffer painted again.
    TestPattern painted("stream-a", 320, 180);
    for (uint32_t number : {888u, 1u, 40u, 7u, 100000u, 3u}) {
        TestPattern fresh("stream-a", 320, 180);
        const std::vector<unsigned char> expected = fresh.Paint(number);
        EXPECT_TRUE(painted.Paint(number) == expected) << "frame " << number;
    }
}

TEST(TestPatternTest, TheToneKeepsPitchLevelAndPhaseHoweverItsBlocksAreCut) {
    constexpr int kRate = 48000;
    for (int pitch : {300, 441, 877, 900}) {
        SCOPED_TRACE(pitch);
        Tone whole(pitch);
        std::vector<int16_t> once(3 * kRate);
        whole.Fill(once.data(), static_cast<int>(once.size()), kRate);
        Tone cut(pitch);
        std::vector<int16_t> blocks(once.size());
        for (size_t at = 0, i = 0; at < blocks.size(); ++i) {
            // From 1 to 2500 samples: cuts fall on every side of 480 and 1024.
            const size_t count = std::min<size_t>(1 + 997 * i % 2500, blocks.size() - at);
            cut.Fill(blocks.data() + at, static_cast<int>(count), kRate);
            at += count;
        }
        EXPECT_EQ(once, blocks);
        EXPECT_NEAR(MeasurePitch(once.data(), kRate, kRate, 1), pitch, 0.5);
        EXPECT_NEAR(SoundLevel(once.data(), kRate), 30, 0.1);
        // A sine sample by sample, at the phase the blocks reached.
        const double at = 2.5 * kRate;
        const double expected =
            0.3 * 32767 * std::sin(6.283185307179586 * std::fmod(pitch * at / kRate, 1.0));
        EXPECT_NEAR(once[static_cast<size_t>(at)], expected, 1.0);
    }
}

}  // namespace
}  // namespace strata
}  // namespace kivo
