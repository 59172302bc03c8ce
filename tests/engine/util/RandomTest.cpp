/*
 * Tests a seeded generator, a scripted source that replays queued values, and a static facade that
 * forwards to whichever source is installed. The generator tests draw many values to check bounds,
 * spread and exact repeatability. The script tests follow the order of the queues, the clamping of
 * values and what happens when a queue runs dry. The facade tests reseed and swap the source
 * behind the static calls.
 */
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/util/Log.h"

namespace engine {
namespace {

// With five equally likely values this gives 20,000 expected hits each and a standard deviation of
// about 126, so the tolerance of 2,000 used below leaves ample room for chance.
constexpr int kDraws = 100'000;

TEST(RandomStreamTest, IntRangeStaysInHalfOpenRangeAndCoversIt) {
    RandomStream random(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        // Maps -2..2 to indexes 0..4. The two ASSERTs must come first, since a value outside the
        // range would index past the vector.
        ++seen[static_cast<std::size_t>(v + 2)];
    }
    // Each of five values is drawn about kDraws / 5 times; a bias or a missed value shows far off.
    for (int count : seen)
        EXPECT_NEAR(count, kDraws / 5, kDraws / 50);
}

TEST(RandomStreamTest, IntRangeHandlesExtremeBounds) {
    RandomStream random(11);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width kMax - kMin is 2^32 - 1, which does not fit in an int; computing it in signed
        // arithmetic would overflow.
        const int v = random.Range(kMin, kMax);
        ASSERT_LT(v, kMax);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    EXPECT_EQ(random.Range(kMax - 1, kMax), kMax - 1);
}

TEST(RandomStreamTest, EmptyOrInvertedIntRangeGivesMin) {
    RandomStream random(3);
    // The upper bound is exclusive, so neither of these ranges holds a value to pick and the first
    // argument comes back instead.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomStreamTest, FloatRangeIncludesBothBoundsInEitherOrder) {
    RandomStream random(5);
    for (int i = 0; i < kDraws; ++i) {
        // Unlike the int overload, the float range may return its upper bound, hence the LE check.
        // Interpolating between inexact values such as 0.1f and 0.7f must not round past either
        // end.
        const float v = random.Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        const float w = random.Range(2.0f, -1.0f);
        ASSERT_GE(w, -1.0f);
        ASSERT_LE(w, 2.0f);
    }
    EXPECT_EQ(random.Range(4.5f, 4.5f), 4.5f);
}

TEST(RandomStreamTest, ValueStaysInUnitIntervalAndSpreads) {
    RandomStream random(9);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // About 100 of the 100,000 draws are expected in each outermost thousandth of the interval.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(RandomStreamTest, SameSeedSameSequenceAndReseedRestarts) {
    RandomStream a(42);
    RandomStream b(42);
    RandomStream other(43);
    std::vector<std::uint32_t> first;
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextUInt());
        ASSERT_EQ(first.back(), b.NextUInt());
        // Adds 1 when seed 43 gives another number at the same position. The check below asks for
        // more than 90 of 100, leaving room for chance matches.
        differences += first.back() != other.NextUInt();
    }
    EXPECT_GT(differences, 90);
    // Reseeding must discard the progress made by the 100 draws above, so the sequence starts over
    // from its first output.
    a.Seed(42);
    for (std::uint32_t expected : first)
        ASSERT_EQ(a.NextUInt(), expected);
}

TEST(RandomStreamTest, SequenceIsFixedAcrossBuilds) {
    // Seeded runs must replay alike on every machine and build: these are the outputs for seed 1.
    RandomStream random(1);
    for (std::uint32_t expected : {2442144158u, 3238099751u, 3819917871u, 2104621829u}) {
        EXPECT_EQ(random.NextUInt(), expected);
    }
    // Starting over makes these ints come from the four raw outputs above, which pins the mapping
    // too: 2442144158 / 2^32 is about 0.569, and times 100 that gives 56.
    random.Seed(1);
    for (int expected : {56, 75, 88, 49})
        EXPECT_EQ(random.Range(0, 100), expected);
}

TEST(ScriptedRandomTest, PopsEachKindInOrder) {
    // Ints and floats wait in separate queues, so reading one kind does not advance the other.
    // Pushed values go behind those from the constructor, making the int order 3, 1, 2. Value and
    // the float Range share the float queue.
    ScriptedRandom random({3, 1}, {0.25f});
    random.PushInt(2);
    random.PushFloat(0.75f);
    EXPECT_EQ(random.Range(0, 10), 3);
    EXPECT_FLOAT_EQ(random.Value(), 0.25f);
    EXPECT_EQ(random.Range(0, 10), 1);
    EXPECT_FLOAT_EQ(random.Range(0.0f, 1.0f), 0.75f);
    EXPECT_EQ(random.Range(0, 10), 2);
    EXPECT_EQ(random.IntsLeft(), 0u);
    EXPECT_EQ(random.FloatsLeft(), 0u);
}

TEST(ScriptedRandomTest, ClampsIntoTheAskedRange) {
    // Int results stop one short of the upper bound: 10 becomes 9, and -4 becomes 0. The empty
    // range uses up the 7, leaving 9 for the last int read. Floats may reach the bound, so 5
    // becomes 2, and the inverted range 4 to 2 still accepts 3.
    ScriptedRandom random({10, -4, 7, 9}, {5.0f, -1.0f, 3.0f});
    EXPECT_EQ(random.Range(0, 10), 9);
    EXPECT_EQ(random.Range(0, 10), 0);
    EXPECT_EQ(random.Range(4, 4), 4);  // an empty range still consumes its value
    EXPECT_EQ(random.Range(0, 10), 9);
    EXPECT_FLOAT_EQ(random.Range(1.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(random.Value(), 0.0f);
    EXPECT_FLOAT_EQ(random.Range(4.0f, 2.0f), 3.0f);
}

TEST(ScriptedRandomTest, EmptyQueueGivesLowerBoundAndLogs) {
    LogCapture log;
    ScriptedRandom random;
    EXPECT_EQ(random.Range(3, 8), 3);
    EXPECT_FLOAT_EQ(random.Range(1.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(random.Value(), 0.0f);
    // Each of the three reads from an empty queue logs its own line.
    EXPECT_EQ(log.Count("random: scripted"), 3);
}

// The facade is process-wide: every test starts and ends with the default stream.
class RandomFacadeTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Reset(); }
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomFacadeTest, DefaultStreamIsSeededWithTheDefaultSeed) {
    // A separate stream with the same seed serves as the reference. Both sides must be drawn in
    // step, since one extra draw would shift every later comparison.
    RandomStream expected(Random::kDefaultSeed);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Random::Range(0, 1000), expected.Range(0, 1000));
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(RandomFacadeTest, InitStateReseeds) {
    Random::InitState(99);
    const float a = Random::value();
    const float b = Random::Range(-1.0f, 1.0f);
    Random::InitState(99);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), b);
}

TEST_F(RandomFacadeTest, InstalledScriptSurvivesInitStateUntilReset) {
    // The list type is spelled out because make_unique cannot deduce it from bare braces. Install
    // takes over ownership of the script.
    Random::Install(std::make_unique<ScriptedRandom>(std::initializer_list<int>{4, 6}));
    EXPECT_EQ(Random::Range(0, 10), 4);
    Random::InitState(1);
    // Getting 6, the second queued int, shows that InitState neither replaced the script nor
    // rewound it.
    EXPECT_EQ(Random::Range(0, 10), 6);
    EXPECT_NE(dynamic_cast<ScriptedRandom*>(&Random::Source()), nullptr);
    // Installing null brings back a RandomStream rather than leaving the facade without a source.
    Random::Install(nullptr);
    EXPECT_NE(dynamic_cast<RandomStream*>(&Random::Source()), nullptr);
}

}  // namespace
}  // namespace engine
