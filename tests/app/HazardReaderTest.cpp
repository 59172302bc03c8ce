// Reading the hazards ahead: where they are headed, whether they are at the crowd's height, their gaps.
#include <gtest/gtest.h>

#include <cmath>

#include "app/HazardReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// The crowd stands at the origin running along +z; the path's right is +x.
app::HazardReader::View ViewAt(double time, float z = 0.0f) {
    return {{0, 0, z}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, 0.0f, time};
}

engine::Bounds Box(glm::vec3 centre, glm::vec3 extents) {
    return {centre, extents};
}

class HazardReaderTest : public testing::Test {
protected:
    // One look at the single hazard `saw`.
    app::HazardReader::Hazard Look(double time, const engine::Bounds& box, float crowdZ = 0.0f) {
        reader.Begin(ViewAt(time, crowdZ), 12.0f);
        reader.See(*saw, box);
        reader.End();
        return reader.hazards().at(0);
    }

    engine::Scene scene;
    engine::GameObject* saw = scene.CreateGameObject("Obstacle_Saw");
    app::HazardReader reader;
};

TEST_F(HazardReaderTest, AMovingHazardCoversWhereItIsAndWhereItWillBeWhenTheCrowdArrives) {
    // A saw 12 units ahead moving right at 4 units per second: the crowd meets it in 1 s, 4 units on.
    Look(0.0, Box({0, 0.5f, 12}, {0.5f, 0.5f, 0.5f}));
    const auto hazard = Look(0.1, Box({0.4f, 0.5f, 12}, {0.5f, 0.5f, 0.5f}));
    EXPECT_NEAR(hazard.lateralMin, -0.1f, 1e-3f);
    EXPECT_NEAR(hazard.lateralMax, 0.4f + 0.5f + 4.0f * 0.958f, 0.05f) << "at 11.5 ahead it comes in 0.96 s";
    EXPECT_NEAR(hazard.aheadNear, 11.5f, 1e-3f);
    EXPECT_TRUE(hazard.harmful);
}

TEST_F(HazardReaderTest, AHazardUnderThePathHarmsNobodyUntilItComesUp) {
    const engine::Bounds sunk = Box({0, -1.5f, 6}, {7, 0.75f, 0.75f});
    EXPECT_FALSE(Look(0.0, sunk).harmful);
    // Coming up at 3 units per second: harmless now, but it will be at the crowd's height on arrival.
    const auto coming = Look(0.1, Box({0, -1.2f, 6}, {7, 0.75f, 0.75f}));
    EXPECT_TRUE(coming.harmful);
    // High above the crowd's heads it harms nobody either.
    EXPECT_FALSE(Look(0.2, Box({0, 4.0f, 6}, {7, 0.75f, 0.75f})).harmful);
}

TEST_F(HazardReaderTest, TheSweepIsRememberedAndAWholeHarmlessSpellForetellsTheNextGap) {
    const glm::vec3 extents{7, 0.75f, 0.75f};
    const auto up = [&](float z) { return Box({0, 0.75f, z}, extents); };
    const auto down = [&](float z) { return Box({0, -2.25f, z}, extents); };
    Look(0.0, up(20));
    Look(1.0, up(12));  // rolled towards the crowd
    Look(2.0, down(12));
    Look(3.0, down(20));
    const auto risen = Look(4.0, up(20));
    // The nearest it came, stretched by the 0.3 s of its 8 units per second towards the crowd.
    EXPECT_NEAR(risen.sweepNear, 11.25f - 8.0f * app::HazardReader::kSweepForesight, 1e-3f);
    EXPECT_NEAR(risen.sweepFar, 20.75f, 1e-3f);
    EXPECT_LT(risen.gapLeft, 0) << "harmful now";
    EXPECT_NEAR(risen.watched, 4.0f, 1e-6f);
    const auto gap = Look(5.5, down(12));
    EXPECT_NEAR(gap.gapLeft, 2.0f, 1e-3f) << "the last spell, from 2 s to 4 s, was whole";
}

TEST_F(HazardReaderTest, AHazardNotSeenInALookIsForgotten) {
    Look(0.0, Box({0, 0.5f, 12}, {0.5f, 0.5f, 0.5f}));
    reader.Begin(ViewAt(0.1), 12.0f);
    reader.End();
    EXPECT_TRUE(reader.hazards().empty());
    EXPECT_NEAR(Look(0.2, Box({0, 0.5f, 12}, {0.5f, 0.5f, 0.5f})).watched, 0.0f, 1e-6f);
}

}  // namespace

TEST_F(HazardReaderTest, ARepeatingMotionIsLearntAndForetellsWhetherARunGetsThrough) {
    // A full-width bar 10 units ahead that stands at the crowd's height for 1 s and sinks under the
    // path for 1 s, again and again (a 2 s beat).
    const auto bar = [](double t) {
        const bool up = std::fmod(t, 2.0) < 1.0;
        return Box({0, up ? 0.75f : -2.25f, 10}, {7, 0.75f, 0.5f});
    };
    for (double t = 0; t < 6.0; t += 0.1)
        Look(t, bar(t));
    const auto hazard = Look(6.0, bar(6.0));
    EXPECT_TRUE(hazard.periodic);

    // A crowd 2 units deep running at 10 units per second, its front at 0: with the room kept
    // around the bar, it is under it from 0.9 s to 1.3 s from now.
    app::HazardReader::Run run{-2.0f, 2.0f, 0.0f, -2.0f, 10.0f};
    // From 6.0 s it would arrive at 6.9 s, while the bar is still up.
    EXPECT_NEAR(reader.NextCrossing(run, 20.0f).hit, 0.9f, 0.06f);
    // From 6.4 s it passes between 7.3 s and 7.7 s, while the bar is down.
    for (double t = 6.1; t < 6.45; t += 0.1)
        Look(t, bar(t));
    EXPECT_FALSE(std::isfinite(reader.NextCrossing(run, 20.0f).hit));
}

TEST_F(HazardReaderTest, TheCrowdStandsForTheShortestBeatThatLetsEveryMemberThrough) {
    // The 2 s beat of a full-width bar 10 units ahead, as above.
    const auto bar = [](double t) {
        const bool up = std::fmod(t, 2.0) < 1.0;
        return Box({0, up ? 0.75f : -2.25f, 10}, {7, 0.75f, 0.5f});
    };
    for (double t = 0; t <= 6.0; t += 0.1)
        Look(t, bar(t));
    // From 6.0 s a run now meets the bar while it is still up (the front member reaches it at
    // 0.86 s); a stand of a fifth of a second or so lets every member pass while it is down.
    app::HazardReader::Run run{-2.0f, 2.0f, 0.0f, -2.0f, 10.0f, {{-1.5f, 0.0f}, {1.5f, -1.5f}}};
    EXPECT_GE(reader.StruckAfterWait(run, 20.0f, 0.0f), 1);
    const app::HazardReader::Start start = reader.BestStart(run, 20.0f, 3.0f, 0.1f);
    EXPECT_TRUE(start.clear);
    EXPECT_GT(start.wait, 0.05f);
    EXPECT_LT(start.wait, 0.45f);
    EXPECT_EQ(reader.StruckAfterWait(run, 20.0f, start.wait), 0);
}

TEST_F(HazardReaderTest, OnlyTheMembersInAHazardsWayAreStruck) {
    // A bar across the left half of the path (x -7..0) that is up for 1 s and down for 1 s.
    const auto bar = [](double t) {
        const bool up = std::fmod(t, 2.0) < 1.0;
        return Box({-3.5f, up ? 0.75f : -2.25f, 10}, {3.5f, 0.75f, 0.5f});
    };
    for (double t = 0; t <= 6.0; t += 0.1)
        Look(t, bar(t));
    // The crowd's box reaches across the bar's edge, but its members stand right of it but one.
    app::HazardReader::Run run{-1.5f, 6.0f, 0.0f, -2.0f, 10.0f, {{-1.0f, 0.0f}, {2.0f, 0.0f}, {5.0f, -0.5f}}};
    EXPECT_EQ(reader.StruckAfterWait(run, 20.0f, 0.0f), 1);
    // The hero counts for more than one member: the crowd would rather lose others.
    run.heroWorth = 8;
    run.hero = 0;
    EXPECT_EQ(reader.StruckAfterWait(run, 20.0f, 0.0f), 8);
    run.hero = 1;
    EXPECT_EQ(reader.StruckAfterWait(run, 20.0f, 0.0f), 1);
    // Two units further right no member is in its way.
    run.shift = 2.0f;
    EXPECT_EQ(reader.StruckAfterWait(run, 20.0f, 0.0f), 0);
    EXPECT_FALSE(std::isfinite(reader.NextCrossing(run, 20.0f).hit));
}

TEST_F(HazardReaderTest, ACrowdWithAMemberInASweepIsInItUntilItsBackHasLeftIt) {
    // A saw 2 units deep sweeping across the path; the crowd, 4 units deep, comes up to it, runs
    // into it and through it.
    const auto saw = [](double t) {
        return Box({static_cast<float>(6.0 * std::sin(t)), 1, 10}, {0.5f, 1, 1});
    };
    struct Case {
        float front;
        bool inside;
    };
    for (const Case c :
         {Case{2.0f, false}, Case{8.5f, true}, Case{12.0f, true}, Case{15.5f, true}, Case{17.5f, false}}) {
        Look(0.0, saw(0.0), c.front);
        EXPECT_EQ(reader.InAnySweep(4.0f, -2.0f, 2.0f, 1.0f), c.inside) << "front at " << c.front;
    }
    // Beside everywhere the saw has been, the crowd is out of its way; once it has swept there, it
    // is not.
    EXPECT_FALSE(reader.InAnySweep(4.0f, 5.0f, 7.0f, 1.0f));
    for (double t = 0; t < 1.6; t += 0.1)
        Look(t, saw(t), 12.0f);
    EXPECT_TRUE(reader.InAnySweep(4.0f, 5.0f, 7.0f, 1.0f));
}

TEST_F(HazardReaderTest, AfterATurnWhatWasSeenIsMeasuredAlongTheNewStraight) {
    // A saw sliding across the path 10 units ahead, seen from the first straight (running +z)...
    const auto sawBox = [](double t) {
        return Box({static_cast<float>(5.0 + std::sin(t)), 1, 10}, {0.5f, 1, 1});
    };
    for (double t = 0; t < 3.0; t += 0.1)
        Look(t, sawBox(t));
    // ...then from a straight that runs along -x through it: across that straight it stands still,
    // one unit either side of its middle line, and has slid between 3.5 and 5.5 units ahead of a
    // crowd at x 10.
    const app::HazardReader::View turned{{10, 0, 10}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 10}, 0.0f, 3.0};
    reader.Begin(turned, 12.0f);
    reader.See(*saw, sawBox(3.0));
    reader.End();
    const app::HazardReader::Hazard hazard = reader.hazards().at(0);
    EXPECT_NEAR(hazard.reachMin, -1.0f, 0.01f);
    EXPECT_NEAR(hazard.reachMax, 1.0f, 0.01f);
    EXPECT_NEAR(hazard.sweepNear, 3.5f, 0.05f);
    EXPECT_NEAR(hazard.sweepFar, 5.5f, 0.05f);
}
