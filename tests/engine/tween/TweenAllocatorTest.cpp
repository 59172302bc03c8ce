#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenAllocator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::TweenBlocks;
using engine::TweenHandle;
using engine::Tweens;

bool OnALine(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % TweenBlocks::kLine == 0;
}

TEST(TweenBlocksTest, BlocksAreWholeLinesAndComeBackLastInFirstOut) {
    constexpr size_t kSize = 4 * TweenBlocks::kLine;
    void* a = TweenBlocks::Take<kSize>();
    void* b = TweenBlocks::Take<kSize>();
    EXPECT_TRUE(OnALine(a));
    EXPECT_TRUE(OnALine(b));
    EXPECT_NE(a, b);
    TweenBlocks::Give<kSize>(a);
    TweenBlocks::Give<kSize>(b);
    EXPECT_EQ(TweenBlocks::Take<kSize>(), b);
    EXPECT_EQ(TweenBlocks::Take<kSize>(), a);
    TweenBlocks::Give<kSize>(a);
    TweenBlocks::Give<kSize>(b);
}

TEST(TweenBlocksTest, AFullListFreesWhatComesBackBeyondIt) {
    constexpr size_t kSize = 17 * TweenBlocks::kLine;  // a size no tween uses, so the list starts empty
    std::vector<void*> blocks;
    for (size_t i = 0; i < TweenBlocks::kKeptBlocks + 3; ++i)
        blocks.push_back(TweenBlocks::Take<kSize>());
    for (void* b : blocks)
        TweenBlocks::Give<kSize>(b);
    // The list kept the first kKeptBlocks; those come out again, newest first.
    for (size_t i = TweenBlocks::kKeptBlocks; i-- > 0;)
        ASSERT_EQ(TweenBlocks::Take<kSize>(), blocks[i]);
    for (size_t i = 0; i < TweenBlocks::kKeptBlocks; ++i)
        TweenBlocks::Give<kSize>(blocks[i]);
}

class TweenMemoryTest : public testing_support::EngineTest {};

TEST_F(TweenMemoryTest, AHandleKeepsReadingItsEndedTweenWhileNewTweensReuseMemory) {
    engine::Transform& t = Create("mover")->transform();
    TweenHandle ended = Tweens::LookAt(t, {1, 0, 0}, kStep);
    const void* endedTween = ended.Lock().get();
    StepFrames(1);
    ASSERT_FALSE(ended.IsActive());
    // Turns start and end every frame; the ended tween's memory stays its own while a handle reads it.
    for (int i = 0; i < 8; ++i) {
        TweenHandle turn = Tweens::LookAt(t, {1, 0, static_cast<float>(i + 1)}, kStep);
        EXPECT_NE(turn.Lock().get(), endedTween);
        StepFrames(1);
        EXPECT_FALSE(turn.IsActive());
    }
    EXPECT_FALSE(ended.IsActive());
    EXPECT_EQ(ended.Elapsed(), 0.0f);
    EXPECT_EQ(ended.CompletedLoops(), 0);
    // Once no handle reads it, its memory serves the next tween of its class.
    ended = TweenHandle();
    TweenHandle next = Tweens::LookAt(t, {0, 0, 1}, kStep);
    EXPECT_EQ(next.Lock().get(), endedTween);
    StepFrames(1);
    EXPECT_NEAR(t.forward().z, 1, 1e-5f);
}

}  // namespace
