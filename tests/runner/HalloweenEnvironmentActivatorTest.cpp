/*
 * Checks that one stepped frame makes the activator apply the saved event switch to a scene
 * decoration and, if its castle flag is set, to the castle mesh. Each row gives a saved value, the
 * flag and the expected result, and the test builds a small scene from it. The activator is wired
 * up before the frame runs, and the results are read after it.
 */
#include "runner/HalloweenEnvironmentActivator.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core/PlayerPrefsUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Renderer.h"
#include "tests/support/RunnerFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::RunnerTest;

struct SeasonCase {
    int saved;
    bool switchCastle;
    bool shown;
    const char* mesh;
    friend std::ostream& operator<<(std::ostream& out, const SeasonCase& c) {
        return out << "saved " << c.saved << (c.switchCastle ? " with castle" : "");
    }
};

class HalloweenEnvironmentActivatorTest : public RunnerTest,
                                          public testing::WithParamInterface<SeasonCase> {};

TEST_P(HalloweenEnvironmentActivatorTest, TheSavedSwitchPicksTheDecorationAndTheCastleMesh) {
    const SeasonCase& c = GetParam();
    PlayerPrefsUtil::HalloweenEventStatus.Set(c.saved);
    engine::GameObject* decoration = Create("Pumpkins");
    // Starts in the opposite state, so the row passes only if the activator really sets it.
    decoration->SetActive(!c.shown);
    auto* castle = Create("Castle")->AddComponent<engine::MeshFilter>();
    // A marker mesh: rows without the castle flag expect it to survive.
    castle->SetMesh({"Unset"});
    {
        engine::Scene::ConstructionScope scope(*scene);
        auto* activator = Create("Halloween")->AddComponent<HalloweenEnvironmentActivator>();
        activator->toggleElement = decoration;
        activator->switchCastle = c.switchCastle;
        activator->castle = castle;
        activator->standardCastleMesh = {"Castle"};
        activator->halloweenCastleMesh = {"CastleHalloween"};
    }
    StepFrames(1);
    EXPECT_EQ(decoration->activeSelf(), c.shown);
    EXPECT_EQ(castle->mesh().name, c.mesh);
}

// The row with -1 shows that a nonzero value other than 1 also counts as on.
INSTANTIATE_TEST_SUITE_P(Seasons, HalloweenEnvironmentActivatorTest,
                         testing::Values(SeasonCase{0, true, false, "Castle"},
                                         SeasonCase{1, true, true, "CastleHalloween"},
                                         SeasonCase{-1, true, true, "CastleHalloween"},
                                         SeasonCase{1, false, true, "Unset"},
                                         SeasonCase{0, false, false, "Unset"}));

}  // namespace
