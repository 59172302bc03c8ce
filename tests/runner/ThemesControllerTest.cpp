/*
 * Checks how a run's colours are picked from palettes and copied into shared materials, particle
 * effects, fog and camera background. Random numbers are scripted where a test depends on the
 * picks, so the index drawn and the number of draws are both known. ResetColorPalette makes the
 * picks, while ApplyRepeatRule decides whether a repeated index stands or is drawn again, using
 * the last index and a counter kept between runs. A path pick also selects the fence colour by the
 * same index.
 */
#include "runner/ThemesController.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/scenery/SceneryContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/RenderSettings.h"
#include "engine/util/Random.h"
#include "tests/support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Level 3 gives 0.3 in each colour channel with full alpha. The tests stay below level 10, which
// would equal the white of an untouched material and hide a missing change.
[[nodiscard]] glm::vec4 Grey(int level) {
    const float v = static_cast<float>(level) / 10.0f;
    return {v, v, v, 1.0f};
}

[[nodiscard]] std::shared_ptr<engine::Material> Colored(const std::string& name, const glm::vec4& color) {
    auto material = std::make_shared<engine::Material>(name);
    material->color = color;
    return material;
}

// Entry i has the colour Grey(base + i), so a colour tells which entry was picked. With paths from
// base 0 and fences from base 5, index 2 reads as 0.2 on the path and 0.7 on the fence.
[[nodiscard]] std::vector<std::shared_ptr<engine::Material>> Palette(const std::string& name, int count,
                                                                     int base) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int i = 0; i < count; ++i)
        materials.push_back(Colored(name + std::to_string(i), Grey(base + i)));
    return materials;
}

// A themes component with its own base materials and empty palettes; the engine's random is
// scripted per test.
class ThemesControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The render settings are static, so they are reset both before and after each test. The
        // fog then starts from a known colour and leaves none behind.
        engine::RenderSettings::Reset();
        engine::Scene::ConstructionScope scope(*scene);
        themes = Create("GameController")->AddComponent<ThemesController>();
        // Each test gets new materials. They start white, which is how a test recognises one that
        // was left alone.
        themes->baseAllyMaterial = std::make_shared<engine::Material>("Ally");
        themes->baseRunningPathMaterial = std::make_shared<engine::Material>("Path");
        themes->baseRunningPath_ModuleStart_Material = std::make_shared<engine::Material>("PathStart");
        themes->baseRunningPathTurningMaterial = std::make_shared<engine::Material>("PathTurning");
        themes->baseSpikePitMaterial = std::make_shared<engine::Material>("SpikePit");
        themes->baseFenceMaterial = std::make_shared<engine::Material>("Fence");
        themes->baseObstacleMaterial = std::make_shared<engine::Material>("Obstacle");
        themes->baseMainEnvironmentMaterial = std::make_shared<engine::Material>("Main");
        themes->baseSubEnvironmentMaterial = std::make_shared<engine::Material>("Sub");
        themes->basePlatformEnvironmentMaterial = std::make_shared<engine::Material>("Platform");
    }

    void TearDown() override {
        engine::RenderSettings::Reset();
        EngineTest::TearDown();
    }

    // Replaces the engine's random source with a fixed list of ints. The reference is taken before
    // ownership moves to Random and stays valid while that source is installed; tests use it to
    // ask how many ints are left.
    engine::ScriptedRandom& Script(std::initializer_list<int> ints) {
        auto source = std::make_unique<engine::ScriptedRandom>(ints);
        engine::ScriptedRandom& script = *source;
        engine::Random::Install(std::move(source));
        return script;
    }

    ThemesController* themes = nullptr;
};

TEST_F(ThemesControllerTest, AThirdEqualPathPickInARowIsDrawnAgain) {
    themes->runningPathMaterials = Palette("Path", 3, 0);
    themes->fenceMaterials = Palette("Fence", 3, 5);
    // The first two runs take one int each and the third takes the remaining three. The fence
    // needs none of its own, and the other palettes are empty.
    engine::ScriptedRandom& script = Script({1, 1, 1, 1, 2});
    themes->ResetColorPalette();
    EXPECT_EQ(themes->baseRunningPathMaterial->color, Grey(1));
    themes->ResetColorPalette();
    EXPECT_EQ(themes->baseRunningPathMaterial->color, Grey(1));
    EXPECT_EQ(themes->terrainDuplicatedTimes, 1);
    themes->ResetColorPalette();  // draws 1, then 1 again, then 2
    EXPECT_EQ(script.IntsLeft(), 0u);
    EXPECT_EQ(themes->lastTerrainMat, 2);
    EXPECT_EQ(themes->terrainDuplicatedTimes, 0);
    for (const auto& material :
         {themes->baseRunningPathMaterial, themes->baseRunningPath_ModuleStart_Material,
          themes->baseRunningPathTurningMaterial, themes->baseSpikePitMaterial})
        EXPECT_EQ(material->color, Grey(2)) << material->name();
    EXPECT_EQ(themes->baseFenceMaterial->color, Grey(7));
}

// The state before a pick, the ints available for drawing again, and the state expected
// afterwards. A last index of -1 stands for no earlier pick.
struct RepeatCase {
    int index;
    int count;
    int last;
    int duplicated;
    std::vector<int> redraws;
    int expected;
    int lastAfter;
    int duplicatedAfter;
    friend std::ostream& operator<<(std::ostream& out, const RepeatCase& c) {
        return out << "index " << c.index << " of " << c.count << ", last " << c.last << " x" << c.duplicated;
    }
};

class ThemesRepeatRuleTest : public ThemesControllerTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(ThemesRepeatRuleTest, AtMostTwoEqualPicksInARow) {
    const RepeatCase& c = GetParam();
    engine::ScriptedRandom& script = Script({});
    // The redraws are in a vector, which cannot be passed as an initializer list, so they are
    // pushed one by one into an empty script.
    for (int value : c.redraws)
        script.PushInt(value);
    // The rule updates both values in place, and the parameter is const, so it works on copies.
    int last = c.last;
    int duplicated = c.duplicated;
    EXPECT_EQ(ThemesController::ApplyRepeatRule(c.index, c.count, last, duplicated), c.expected);
    EXPECT_EQ(last, c.lastAfter);
    EXPECT_EQ(duplicated, c.duplicatedAfter);
    // Nothing left over means that each scripted redraw was taken.
    EXPECT_EQ(script.IntsLeft(), 0u);
}

// In the fifth row index 1 would be the third in a row, so 1 is drawn and refused again, then 0 is
// accepted and the counter returns to 0. In the last row no other index exists, so drawing again
// could never end; the pick stands and the counter keeps its 1.
INSTANTIATE_TEST_SUITE_P(
    Picks, ThemesRepeatRuleTest,
    testing::Values(RepeatCase{0, 3, -1, 0, {}, 0, 0, 0},     // the first pick of a run
                    RepeatCase{2, 3, 1, 1, {}, 2, 2, 0},      // a new index resets the counter
                    RepeatCase{1, 3, 1, 0, {}, 1, 1, 1},      // the second equal pick stands
                    RepeatCase{1, 3, 1, -4, {}, 1, 1, -3},    // "0 or less" counts as the first
                    RepeatCase{1, 3, 1, 1, {1, 0}, 0, 0, 0},  // the third is drawn again
                    RepeatCase{0, 1, 0, 1, {}, 0, 0, 1}));    // one entry: it stands

TEST_F(ThemesControllerTest, ASinglePathOrLandscapeEntryIsUsedEveryTime) {
    themes->runningPathMaterials = Palette("Path", 1, 3);
    themes->fenceMaterials = Palette("Fence", 1, 4);
    themes->landscapeColors = {Grey(8)};
    // Five runs go past the third equal pick, where a longer palette would draw again. No script
    // is needed because 0 is the sole valid index.
    for (int run = 0; run < 5; ++run) {
        themes->ResetColorPalette();
        EXPECT_EQ(themes->baseRunningPathMaterial->color, Grey(3));
        EXPECT_EQ(themes->baseMainEnvironmentMaterial->color, Grey(8));
    }
}

TEST_F(ThemesControllerTest, EmptyPalettesLeaveEverythingAsItIsWithoutADraw) {
    // The effect has a colour but there is no ally palette to tint it from, so it must keep
    // Grey(4).
    themes->allyBloodFXMaterials = {Colored("Blood", Grey(4))};
    engine::ScriptedRandom& script = Script({1, 2, 3});
    themes->ResetColorPalette();
    // All three ints are still there, so an empty palette does not shift the draws of the palettes
    // that follow it.
    EXPECT_EQ(script.IntsLeft(), 3u);
    EXPECT_EQ(themes->baseAllyMaterial->color, glm::vec4(1.0f));
    EXPECT_EQ(themes->allyBloodFXMaterials[0]->color, Grey(4));
    EXPECT_EQ(themes->baseRunningPathMaterial->color, glm::vec4(1.0f));
    EXPECT_EQ(engine::RenderSettings::fogColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(ThemesControllerTest, AllyColourTintsTheCrowdAndItsEffects) {
    themes->allyMaterials = Palette("Ally", 4, 0);
    themes->allyBloodFXMaterials = {Colored("Blood", Grey(9))};
    themes->allyDeathFXMaterials = {Colored("Death1", Grey(9)), Colored("Death2", Grey(9))};
    // One int serves the crowd and its effects: they share a single pick and cannot end up in
    // different colours.
    Script({3});
    themes->ResetColorPalette();
    EXPECT_EQ(themes->baseAllyMaterial->color, Grey(3));
    EXPECT_EQ(themes->allyBloodFXMaterials[0]->color, Grey(3));
    EXPECT_EQ(themes->allyDeathFXMaterials[0]->color, Grey(3));
    EXPECT_EQ(themes->allyDeathFXMaterials[1]->color, Grey(3));
}

TEST_F(ThemesControllerTest, ObstacleColourTintsTheDestructionEffectAndItsFourthChild) {
    engine::GameObject* effect = Create("ObstacleDestructionFX");
    std::vector<engine::ParticleSystem*> children;
    // Five children are made so that there are untinted ones on both sides of index 3, the fourth.
    for (int i = 0; i < 5; ++i)
        children.push_back(Create("Part", &effect->transform())->AddComponent<engine::ParticleSystem>());
    auto* own = effect->AddComponent<engine::ParticleSystem>();
    themes->obstacleDestructionFX = effect;
    themes->obstacleMaterials = Palette("Obstacle", 3, 1);
    // Index 2 in a palette that starts at Grey(1) is Grey(3).
    Script({2});
    themes->ResetColorPalette();
    EXPECT_EQ(themes->baseObstacleMaterial->color, Grey(3));
    EXPECT_EQ(own->main.startColor, Grey(3));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(children[i]->main.startColor, i == 3 ? Grey(3) : glm::vec4(1.0f)) << "child " << i;
}

TEST_F(ThemesControllerTest, LandscapeColourReachesTheScenery_TheFogAndTheBackground) {
    auto* camera = Create("Main Camera")->AddComponent<engine::Camera>();
    themes->mainCam = camera;
    themes->landscapeColors = {Grey(1), Grey(2), Grey(6)};
    // The first two runs take a 2 each. The third draws 2, which is refused as the third in a row,
    // and then takes 0, giving Grey(1).
    Script({2, 2, 2, 0});
    themes->ResetColorPalette();
    for (const auto& material : {themes->baseMainEnvironmentMaterial, themes->baseSubEnvironmentMaterial,
                                 themes->basePlatformEnvironmentMaterial})
        EXPECT_EQ(material->color, Grey(6)) << material->name();
    EXPECT_EQ(engine::RenderSettings::fogColor, Grey(6));
    EXPECT_EQ(camera->backgroundColor, Grey(6));
    themes->ResetColorPalette();
    themes->ResetColorPalette();
    EXPECT_EQ(engine::RenderSettings::fogColor, Grey(1));
    EXPECT_EQ(themes->lastLandscapeColor, 0);
}

TEST_F(ThemesControllerTest, AFenceListShorterThanThePathsLeavesTheFenceWithADebugLine) {
    themes->runningPathMaterials = Palette("Path", 3, 0);
    themes->fenceMaterials = Palette("Fence", 2, 5);
    // Index 2 exists among three paths but not among two fences. The path is still recoloured, and
    // the fence keeps its white.
    Script({2});
    themes->ResetColorPalette();
    EXPECT_EQ(themes->baseRunningPathMaterial->color, Grey(2));
    EXPECT_EQ(themes->baseFenceMaterial->color, glm::vec4(1.0f));
    EXPECT_EQ(log.Count("path colour 2 has no fence colour"), 1);
}

TEST_F(ThemesControllerTest, ContentThemePicksAPaletteColourWhenFirstActive) {
    engine::GameObject* gameState = Create("GameState");
    ThemesController* content = content::scenery::AddThemes(*gameState, nullptr, nullptr);
    // The palette is not reset by the test; the component makes its first pick by itself within
    // this frame.
    StepFrames(1);
    const auto& paths = content::scenery::PathPalette();
    // Stops the test if no pick was made, since -1 cast to size_t would index far outside the
    // palette. The draw is not scripted here, so the expected colours are looked up from the index
    // that was picked.
    ASSERT_GE(content->lastTerrainMat, 0);
    const auto& entry = paths[static_cast<size_t>(content->lastTerrainMat)];
    EXPECT_EQ(engine::MaterialLibrary::Find(content::scenery::kRunningPathMaterial)->color, entry.path);
    EXPECT_EQ(engine::MaterialLibrary::Find(content::scenery::kFenceMaterial)->color, entry.fence);
    const auto& landscape =
        content::scenery::LandscapePalette()[static_cast<size_t>(content->lastLandscapeColor)];
    EXPECT_EQ(engine::MaterialLibrary::Find(content::scenery::kMainEnvironmentMaterial)->color,
              landscape.color);
    EXPECT_EQ(engine::RenderSettings::fogColor, landscape.color);
    // The library is reached through static calls, so its materials would otherwise remain for
    // later tests.
    engine::MaterialLibrary::Clear();
}

}  // namespace
