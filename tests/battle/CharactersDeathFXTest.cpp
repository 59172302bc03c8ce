/*
 * Checks what happens when a character dies. A death hides the model, switches the hit box off,
 * leaves a coloured burst at the spot and, four seconds later, returns the body to its enemy pool
 * or destroys it. A boss death does the same and adds an explosion, a raid offer, thrown props
 * chosen by level and three diamonds. The raid offer is written at once, while each diamond is
 * paid when its flight ends, so the tests step scene time between the death and their checks.
 */
#include "battle/CharactersDeathFX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BaseEnemyObj.h"
#include "battle/EnemyColliderHandle.h"
#include "battle/PoolEnemy.h"
#include "content/effects/EffectsContent.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::BattleEffectsTest;
using CharType = CharactersDeathFX::CharType;

constexpr float kTol = 1e-4f;

// A character at (4, 0, 10): model (child 0), two muzzle points, a gun, the content's hit box and
// death effect.
class CharactersDeathFXTest : public BattleEffectsTest {
protected:
    // The mesh has to be created first, because the death effect hides the model as child 0. The
    // hit box and the effect come last, through the same content functions for soldiers and
    // bosses.
    engine::GameObject* Character(const std::string& name, bool boss = false) {
        engine::GameObject* character = scene->CreateGameObject(name);
        character->transform().SetPosition({4, 0, 10});
        for (const char* part : {"Mesh", "FirePoint", "FirePointRifle", "Gun"})
            scene->CreateGameObject(part, &character->transform());
        content::effects::AddEnemyHitBox(*scene, *character);
        content::effects::AddDeathFX(*character, boss);
        return character;
    }

    // Looks at root objects alone. Bursts, props and diamonds are found this way; the boss's
    // explosion hangs under the boss and has to be looked up there.
    [[nodiscard]] std::vector<engine::GameObject*> Named(std::string_view name) const {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : scene->RootObjects())
            if (root->name() == name) found.push_back(root);
        return found;
    }

    // The child must exist, since the result of Find is used without a check.
    [[nodiscard]] static bool ChildActive(const engine::GameObject* character, const char* name) {
        return character->transform().Find(name)->gameObject().activeSelf();
    }
};

// `own` is the material expected on the burst object itself, `child` the one on its first child.
struct KindCase {
    CharType kind;
    std::string_view own;
    std::string_view child;
};

class DeathBurstKindTest : public CharactersDeathFXTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DeathBurstKindTest, ColoursTheBurstByKind) {
    engine::GameObject* character = Character("Soldier");
    // The scale is set before the death, since the burst is sized when it is made.
    character->GetComponent<CharactersDeathFX>()->fxScale = 1.5f;
    character->GetComponent<CharactersDeathFX>()->DisplayDeathFX(GetParam().kind);
    const std::vector<engine::GameObject*> bursts = Named("DeathFX");
    ASSERT_EQ(bursts.size(), 1u);
    engine::GameObject* burst = bursts.front();
    EXPECT_EQ(burst->transform().position(), glm::vec3(4, 0, 10));
    EXPECT_EQ(burst->transform().localScale(), glm::vec3(1.5f));
    EXPECT_EQ(burst->GetComponent<engine::Renderer>()->sharedMaterial()->name(), GetParam().own);
    EXPECT_EQ(burst->transform()
                  .GetChild(0)
                  ->gameObject()
                  .GetComponent<engine::Renderer>()
                  ->sharedMaterial()
                  ->name(),
              GetParam().child);
    EXPECT_TRUE(burst->GetComponent<engine::ParticleSystem>()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeathBurstKindTest,
                         ::testing::Values(KindCase{CharType::Neutral,
                                                    content::effects::kNeutralBurstMaterial1,
                                                    content::effects::kNeutralBurstMaterial2},
                                           KindCase{CharType::Allied, content::effects::kAlliedBurstMaterial1,
                                                    content::effects::kAlliedBurstMaterial2},
                                           KindCase{CharType::Enemy, content::effects::kEnemyBurstMaterial1,
                                                    content::effects::kEnemyBurstMaterial2}));

TEST_F(CharactersDeathFXTest, HidesModelAndMuzzlesAndSwitchesTheHitBoxOff) {
    engine::GameObject* character = Character("Soldier");
    character->GetComponent<CharactersDeathFX>()->DisplayDeathFX(CharType::Allied);
    EXPECT_FALSE(ChildActive(character, "Mesh"));
    EXPECT_FALSE(ChildActive(character, "FirePoint"));
    EXPECT_FALSE(ChildActive(character, "FirePointRifle"));
    // The gun is neither the model nor a muzzle point, so it keeps its own active state.
    EXPECT_TRUE(ChildActive(character, "Gun"));
    EXPECT_FALSE(character->GetComponentInChildren<EnemyColliderHandle>()->hitCollider()->enabled());
}

TEST_F(CharactersDeathFXTest, BurstAndBodyLeaveFourSecondsLater) {
    // The Refs turn null once their objects are destroyed, which lets the test ask about them
    // afterwards. Scene time starts at 0 here, so 3.9 and 4.05 lie on either side of the four
    // seconds.
    engine::Ref<engine::GameObject> body(Character("BonusEnemy"));
    body->GetComponent<CharactersDeathFX>()->DisplayDeathFX(CharType::Enemy);
    engine::Ref<engine::GameObject> burst(Named("DeathFX").front());
    StepUntil(3.9);
    EXPECT_TRUE(body);
    EXPECT_TRUE(burst);
    StepUntil(4.05);
    EXPECT_FALSE(body);
    EXPECT_FALSE(burst);
}

// A trooper lent out by the pool must survive its death, so that the pool can lend it again.
TEST_F(CharactersDeathFXTest, APooledCastleTrooperGoesBackToTheEnemyPoolFourSecondsLater) {
    engine::TemplateRegistry::Register("Test/Trooper", [this](engine::Scene&) {
        engine::GameObject* trooper = Character("Endgame Enemy");
        // The pool hands out this record, and the death effect needs it to give the body back.
        trooper->AddComponent<BaseEnemyObj>();
        return trooper;
    });
    PoolEnemy* enemies = nullptr;
    {
        engine::Scene::ConstructionScope scope(*scene);
        enemies = scene->CreateGameObject("PoolEnemy")->AddComponent<PoolEnemy>();
        enemies->enemyPrefab = engine::TemplateRegistry::Load("Test/Trooper");
    }
    StepFrames(1);
    BaseEnemyObj* record = enemies->spawnEnemy({4, 0, 10}, nullptr);
    ASSERT_NE(record, nullptr);
    engine::Ref<engine::GameObject> body(&record->gameObject());
    // A frame has already run before the spawn, so the four seconds count from this moment and not
    // from zero.
    const double died = scene->time().time;
    body->GetComponent<CharactersDeathFX>()->DisplayDeathFX(CharType::Enemy);
    StepUntil(died + 3.9);
    EXPECT_TRUE(enemies->IsInUse(record));
    StepUntil(died + 4.1);
    // The body still exists, but it is inactive and no longer in use.
    ASSERT_TRUE(body);
    EXPECT_FALSE(enemies->IsInUse(record));
    EXPECT_FALSE(body->activeSelf());
}

// The trooper's name alone does not lead to the pool: with no BaseEnemyObj on it there is nothing
// to hand back, so the body is destroyed like others.
TEST_F(CharactersDeathFXTest, ANamedTrooperWithoutARecordIsDestroyed) {
    engine::Ref<engine::GameObject> lookalike(Character("Endgame Enemy"));
    lookalike->GetComponent<CharactersDeathFX>()->DisplayDeathFX(CharType::Enemy);
    StepUntil(4.05);
    EXPECT_FALSE(lookalike);
}

// The dying flag blocks a second burst until the body is switched off and on again, as happens
// when a pooled body is reused. Without that reset a reused trooper could not die a second time.
TEST_F(CharactersDeathFXTest, ASecondDeathBeforeTheBodyLeavesIsIgnoredAndShowingItAgainRearms) {
    engine::GameObject* character = Character("Endgame Enemy 1");
    character->AddComponent<BaseEnemyObj>();
    auto* death = character->GetComponent<CharactersDeathFX>();
    death->DisplayDeathFX(CharType::Enemy);
    death->DisplayDeathFX(CharType::Enemy);
    EXPECT_EQ(Named("DeathFX").size(), 1u);
    character->SetActive(false);  // back in the enemy pool
    character->SetActive(true);   // lent out again
    EXPECT_FALSE(death->isDying());
    death->DisplayDeathFX(CharType::Enemy);
    // No time has passed, so the first burst is still in the scene and the new one makes two.
    EXPECT_EQ(Named("DeathFX").size(), 2u);
}

// An object with no children and no effect content still runs through its death: each missing part
// is logged and skipped, and the body goes after four seconds.
TEST_F(CharactersDeathFXTest, MissingContentIsSkippedWithADebugLine) {
    engine::GameObject* bare = scene->CreateGameObject("Bare");
    auto* death = bare->AddComponent<CharactersDeathFX>();
    engine::Ref<engine::GameObject> body(bare);
    death->DisplayDeathFX(CharType::Neutral);
    EXPECT_TRUE(log.Contains("has no model to hide"));
    EXPECT_TRUE(log.Contains("has no death burst"));
    StepUntil(4.05);
    EXPECT_FALSE(body);
}

TEST_F(CharactersDeathFXTest, ABossDeathOpensARaidAndExplodesOnTheBoss) {
    // Starting from 2 shows that the boss adds one chance to those already there instead of
    // setting the value to 1.
    PlayerPrefsUtil::CurrentChanceAttack.Set(2);
    engine::GameObject* boss = Character("Boss", true);
    boss->GetComponent<CharactersDeathFX>()->BossDeadFX();
    EXPECT_EQ(PlayerPrefsUtil::OpenFightAfterGame.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::CurrentChanceAttack.Get(), 3);
    engine::Transform* blast = boss->transform().Find("BossExplosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->position(), glm::vec3(4, 0, 10));
    EXPECT_FALSE(ChildActive(boss, "Mesh"));
    // The boss gets the ordinary death burst as well as its explosion.
    EXPECT_EQ(Named("DeathFX").size(), 1u);
    StepFrames(3);
    EXPECT_EQ(AudioCount("PlayOneShot", "Explosion"), 1);
}

// `props` and `places` run side by side: places[i] is where props[i] has to appear.
struct PropCase {
    int level;
    std::vector<std::string> props;
    std::vector<glm::vec3> places;
};

class BossPropsTest : public CharactersDeathFXTest, public ::testing::WithParamInterface<PropCase> {};

// The boss stands at x = 4. Up to level 4 the props start 3 units to each side, at 7 and 1; from
// level 5 a single sword starts right above it. Both cases start at height 2.
TEST_P(BossPropsTest, ThrowsItsPropsByLevel) {
    PlayerPrefsUtil::Level.Set(GetParam().level);
    Character("Boss", true)->GetComponent<CharactersDeathFX>()->BossDeadFX();
    std::vector<engine::Ref<engine::GameObject>> thrown;
    for (size_t i = 0; i < GetParam().props.size(); ++i) {
        const std::vector<engine::GameObject*> found = Named(GetParam().props[i]);
        ASSERT_EQ(found.size(), 1u) << GetParam().props[i];
        EXPECT_EQ(found.front()->transform().position(), GetParam().places[i]);
        const glm::vec3 euler = found.front()->transform().eulerAngles();
        EXPECT_NEAR(euler.y, 90.0f, kTol);
        thrown.emplace_back(found.front());
    }
    // Counts the props by name, so a hammer thrown at level 5 would make two and fail.
    EXPECT_EQ(Named("Hammer").size() + Named("Sword").size(), GetParam().props.size());
    StepUntil(1.0);
    for (const auto& prop : thrown) {
        ASSERT_TRUE(prop);
        // After one second a prop must be above its starting height of 2, so it was really thrown
        // and not just placed.
        EXPECT_GT(prop->transform().position().y, 2.0f);
    }
    if (GetParam().props.front() == "Hammer") {
        // The hammer spins two whole turns beyond its start in 2.5 s.
        EXPECT_TRUE(engine::Tweens::IsTweening(thrown.front()->transform()));
    }
    // Just past the 2.5 seconds of the flight, when the props have to be gone.
    StepUntil(2.6);
    for (const auto& prop : thrown)
        EXPECT_FALSE(prop);
}

INSTANTIATE_TEST_SUITE_P(Levels, BossPropsTest,
                         ::testing::Values(PropCase{1, {"Hammer", "Sword"}, {{7, 2, 10}, {1, 2, 10}}},
                                           PropCase{4, {"Hammer", "Sword"}, {{7, 2, 10}, {1, 2, 10}}},
                                           PropCase{5, {"Sword"}, {{4, 2, 10}}},
                                           PropCase{12, {"Sword"}, {{4, 2, 10}}}));

TEST_F(CharactersDeathFXTest, ABossPaysThreeDiamondsEachOnArrivalAtTheCounter) {
    // A purse that is not empty shows that the diamonds are added to it and do not replace it.
    PlayerPrefsUtil::CurrentDiamond.Set(10);
    Character("Boss", true)->GetComponent<CharactersDeathFX>()->BossDeadFX();
    const std::vector<engine::GameObject*> gems = Named("Diamond");
    ASSERT_EQ(gems.size(), 3u);
    std::vector<engine::Ref<engine::GameObject>> flying(gems.begin(), gems.end());
    for (engine::GameObject* gem : gems) {
        // The diamonds scatter around a point 2 units above the boss, in x and z but not in
        // height.
        const glm::vec3 offset = gem->transform().position() - glm::vec3(4, 2, 10);
        EXPECT_EQ(offset.y, 0.0f);
        for (float axis : {offset.x, offset.z}) {
            EXPECT_GE(axis, -4.0f);
            EXPECT_LE(axis, 3.0f);
            // The cast drops any fraction, so equality means a whole number; with the bounds
            // above, each axis has one of the eight values from -4 to 3.
            EXPECT_EQ(axis, static_cast<float>(static_cast<int>(axis)));
        }
    }
    // Each rises 1.3 s and flies 1.3 s, leaving 0, 0.1 and 0.2 s after the death, and pays when it
    // arrives (the frame it is destroyed).
    std::vector<double> arrivals(3, -1.0);
    // The last arrival is due at about 2.8 s, so 3.2 leaves some room. Going frame by frame
    // catches a payment that comes too early or as one lump sum, which a single check at the end
    // would miss.
    while (scene->time().time < 3.2) {
        StepFrames(1);
        int arrived = 0;
        for (size_t k = 0; k < flying.size(); ++k) {
            if (flying[k]) continue;
            ++arrived;
            // Keeps the first frame in which the diamond was gone; later frames must not overwrite
            // it.
            if (arrivals[k] < 0) arrivals[k] = scene->time().time;
        }
        EXPECT_EQ(PlayerPrefsUtil::CurrentDiamond.Get(), 10 + arrived) << "at " << scene->time().time;
    }
    for (size_t k = 0; k < arrivals.size(); ++k)
        EXPECT_NEAR(arrivals[k], 2.6 + 0.1 * static_cast<double>(k), 0.07) << "diamond " << k;
}

}  // namespace
