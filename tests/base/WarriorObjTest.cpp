// A conquest's fighters in the game's scene: their animations, their cosmetic shots (reused by the
// battle) and their deaths.
#include "base/WarriorObj.h"

#include <gtest/gtest.h>

#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "content/effects/EffectsContent.h"
#include "engine/core/Layers.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "tests/base/ConquestFixture.h"

namespace {

using base_test::ConquestTest;

class WarriorObjTest : public ConquestTest {
protected:
    // The objects directly under the battle that carry a `Kind`.
    template <class Kind>
    [[nodiscard]] std::vector<engine::GameObject*> UnderBattle() const {
        // Only direct children count, in child order. The death effect test depends on that order
        // when it takes the last entry as the newest.
        std::vector<engine::GameObject*> found;
        for (engine::Transform* child : battle().transform().Children())
            if (child->gameObject().GetComponent<Kind>()) found.push_back(&child->gameObject());
        return found;
    }
    // The fighters' shots in the scene, in flight or waiting (the runner's pooled bullets aside).
    [[nodiscard]] std::vector<engine::GameObject*> Shots() const {
        // Passing true includes inactive objects, so shots waiting for reuse are found too. That
        // makes the size of this list the number of shots made, not the number in flight.
        std::vector<engine::GameObject*> found;
        for (const BulletController* shot : scene->FindObjectsOfType<BulletController>(true))
            if (shot->gameObject().name() == "Shot") found.push_back(&shot->gameObject());
        return found;
    }
    // A missing animator gives a placeholder text, so the comparison fails with a readable message
    // instead of a null access.
    [[nodiscard]] static std::string StateOf(const WarriorObj& fighter) {
        const engine::Animator* animator = fighter.anim.Get();
        if (!animator) return "<no animator>";
        // A cross-fade counts as the state it fades to.
        const engine::AnimatorStateInfo next = animator->GetNextState();
        return next.name.empty() ? animator->GetCurrentState().name : next.name;
    }
    // Every fighter of both sides, heroes included.
    [[nodiscard]] std::vector<WarriorObj*> Fighters() const {
        // The pointers are raw and hold only while the fighters live, so the tests ask for a new
        // list after stepping instead of keeping one.
        std::vector<WarriorObj*> all;
        for (const auto* side : {&battle().listAlly, &battle().listEnemy})
            for (const auto& member : *side)
                all.push_back(member.Get());
        return all;
    }
};

TEST_F(WarriorObjTest, FightersRunToTheFrontThenShootWithLooksThatTouchNothing) {
    BuildAndOpenBase();
    Load(5);
    SetSide(battle().listAlly, 1, 100000);
    SetSide(battle().listEnemy, 1, 100000);
    Start();
    for (const WarriorObj* fighter : Fighters())
        EXPECT_EQ(StateOf(*fighter), "Idle");
    StepSeconds(3.5f);
    for (const WarriorObj* fighter : Fighters())
        EXPECT_EQ(StateOf(*fighter), "Run");
    // The first 3 s take the fighters to the front. The last second is the second of fire that the
    // bounds on the shot counts assume.
    StepSeconds(3.0f + 1.0f);
    for (const WarriorObj* fighter : Fighters()) {
        EXPECT_EQ(fighter->warriorState, WarriorState::Attack);
        EXPECT_EQ(StateOf(*fighter), "Shoot1");
    }

    int ally = 0;
    int enemy = 0;
    // Holds the first shot found, so the later checks can tell that this very object was kept and
    // not destroyed after its flight.
    engine::Ref<engine::GameObject> shot;
    for (engine::GameObject* bullet : Shots()) {
        EXPECT_EQ(bullet->GetComponentInChildren<engine::Collider>(true), nullptr) << "a look, not a body";
        const std::string& layer = engine::Layers::LayerToName(bullet->layer());
        // The layer alone tells which side fired, so the count needs no link from a shot back to
        // its shooter.
        ally += layer == BulletLayers::kAllyBullet ? 1 : 0;
        enemy += layer == BulletLayers::kEnemyBullet ? 1 : 0;
        if (!shot) shot = bullet;
    }
    // 1 s of fire: each hero's rifle 3 or 4 shots, each warrior's pistol 1 or 2.
    EXPECT_GE(ally, 3 + 5);
    // Each side has one hero and five warriors: at least 3 + 5 = 8 shots, at most 4 + 2 × 5 = 14.
    EXPECT_LE(ally, 4 + 2 * 5);
    EXPECT_GE(enemy, 3 + 5);
    EXPECT_LE(enemy, 4 + 2 * 5);
    ASSERT_TRUE(shot);
    const glm::vec3 from = shot->transform().position();
    // A single frame is stepped, so the distance moved is exactly one step of the bullet.
    StepFrames(1);
    EXPECT_NEAR(glm::length(shot->transform().position() - from), BulletController::kStepFactor, 1e-3f)
        << "2 units a frame";
    // Over two more flights every shot is made once and fired again.
    std::size_t peak = 0;
    // Goes frame by frame because the highest number of shots in flight at once can fall on any
    // frame; one long step would miss it.
    for (int frame = 0; frame < 2 * WarriorShotPool::kShotLifetime * kFps; ++frame) {
        StepFrames(1);
        peak = std::max(peak, battle().Shots().flying());
    }
    EXPECT_TRUE(shot) << "kept for the next shots";
    // Inactive shots are counted too. If at most 20 had flown together, a 21st object would mean
    // that a new shot was made while an old one was free.
    EXPECT_EQ(Shots().size(), peak) << "no shot made while one waited";

    // The shot must go inactive yet still exist, as the last check reads it through the Ref.
    battle().gameObject().SetActive(false);
    EXPECT_EQ(battle().Shots().flying(), 0u) << "hidden with the battle, no shot is left in flight";
    EXPECT_FALSE(shot->activeSelf());
}

TEST_F(WarriorObjTest, AFallenFighterLeavesItsSidesDeathEffectForThreeSeconds) {
    // The effect is made of two objects: own is the material name expected on the effect itself,
    // child the one on its first child.
    struct Case {
        bool attacker;
        std::string_view own;
        std::string_view child;
    };
    for (const Case& c :
         {Case{true, content::effects::kAlliedBurstMaterial1, content::effects::kAlliedBurstMaterial2},
          Case{false, content::effects::kEnemyBurstMaterial1, content::effects::kEnemyBurstMaterial2}}) {
        SCOPED_TRACE(c.attacker ? "attacker" : "defender");
        // The base is built on the first pass only and kept for the second, while Load sets up the
        // battle again for each side.
        if (!game.base) Build();
        Load(5);
        battle().gameObject().SetActive(true);
        // Other particle systems may already hang under the battle, so the test looks for one more
        // than before instead of exactly one.
        const std::size_t before = UnderBattle<engine::ParticleSystem>().size();
        WarriorObj& victim = *(c.attacker ? battle().listAlly : battle().listEnemy)[1];
        // Copied before the blow, since the fighter cannot be relied on once it has fallen.
        const glm::vec3 at = victim.transform().position();
        victim.Damage(1000000, "");
        const std::vector<engine::GameObject*> effects = UnderBattle<engine::ParticleSystem>();
        ASSERT_EQ(effects.size(), before + 1);
        const engine::Ref<engine::GameObject> effect = effects.back();
        EXPECT_EQ(effect->transform().position(), at);
        EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->isPlaying());
        EXPECT_EQ(effect->GetComponent<engine::Renderer>()->sharedMaterial()->name(), c.own);
        EXPECT_EQ(effect->transform()
                      .GetChild(0)
                      ->gameObject()
                      .GetComponent<engine::Renderer>()
                      ->sharedMaterial()
                      ->name(),
                  c.child);
        // The two steps add up to the effect's lifetime, so it must last until 0.1 s before the
        // end and be gone at the end.
        StepSeconds(WarriorObj::kDeathFxLifetime - 0.1f);
        EXPECT_TRUE(effect);
        StepSeconds(0.1f);
        EXPECT_FALSE(effect);
    }
}

// The battle draws its looks apart: pistols (a wait drawn every frame) in place of rifles change
// nothing in how the battle goes.
TEST_F(WarriorObjTest, TheLooksDrawNothingFromTheBattlesRandom) {
    BuildAndOpenBase();
    // nextDraw is the sharpest of these: one extra draw anywhere in the battle shifts the sequence
    // and changes it, even if the fight ends the same way.
    struct Outcome {
        float seconds;
        std::size_t attackers;
        std::size_t defenders;
        int nextDraw;
    };
    std::vector<Outcome> outcomes;
    for (const int gun : {0, 1}) {
        // Seeded before Load, so that both passes share one random sequence from the setup of the
        // armies on.
        engine::Random::InitState(777);
        base().attackWarrior = 10;
        Load(10);
        // The fighters exist only after Load, and the change must come before Start so that the
        // whole battle runs with the same gun.
        for (WarriorObj* fighter : Fighters())
            fighter->charType = gun;
        Start();
        // Stops at the end of the battle or after 60 s of frames. The assertion below then fails
        // for a battle that never finished, instead of comparing two half-fought ones.
        for (int frame = 0; frame < kFps * 60 && !battle().isEnd; ++frame)
            StepFrames(1);
        ASSERT_TRUE(battle().isEnd);
        // The draw is taken last, after the battle has used its own. The wide range makes an equal
        // value by chance very unlikely, and the next pass seeds again anyway.
        outcomes.push_back({battle().totalTimeFight, battle().listAlly.size(), battle().listEnemy.size(),
                            engine::Random::Range(0, 1 << 30)});
        battle().gameObject().SetActive(false);
    }
    EXPECT_FLOAT_EQ(outcomes[0].seconds, outcomes[1].seconds);
    EXPECT_EQ(outcomes[0].attackers, outcomes[1].attackers);
    EXPECT_EQ(outcomes[0].defenders, outcomes[1].defenders);
    EXPECT_EQ(outcomes[0].nextDraw, outcomes[1].nextDraw);
}

}  // namespace
