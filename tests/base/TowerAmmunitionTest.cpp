// The defence towers' projectiles in a conquest in the game's scene: launched per fire point, they
// fly at an attacker and explode where they end.
#include "base/TowerAmmunition.h"

#include <gtest/gtest.h>

#include "base/TowerAttacker.h"
#include "engine/media/ParticleSystem.h"
#include "tests/base/ConquestFixture.h"

namespace {

class TowerAmmunitionTest : public base_test::ConquestTest {
protected:
    void SetUp() override {
        ConquestTest::SetUp();
        Build();
        battle().gameObject().SetActive(true);
        Load(5);
        SetSide(battle().listAlly, 10, 100000);
    }
    // Both lookups are dereferenced unchecked, so the type must name a building that stands in the
    // battle and carries a TowerAttacker on itself or on a child.
    [[nodiscard]] TowerAttacker& gun(int type) const {
        return *battle()
                    .otherBuilding->BuildingOfType(type)
                    ->gameObject()
                    .GetComponentInChildren<TowerAttacker>();
    }
    // Looks only at the tower's direct children, so it relies on the projectiles being parented to
    // the tower that fired them. The result keeps child order, which the first test pairs with the
    // fire points by index.
    [[nodiscard]] static std::vector<TowerAmmunition*> Flying(const TowerAttacker& from) {
        std::vector<TowerAmmunition*> found;
        for (engine::Transform* child : from.transform().Children())
            if (auto* projectile = child->gameObject().GetComponent<TowerAmmunition>())
                found.push_back(projectile);
        return found;
    }
    // The explosions under the battle.
    [[nodiscard]] std::vector<engine::GameObject*> Explosions() const {
        // Matches on the start of the name, so a suffix on the object's name does not matter.
        std::vector<engine::GameObject*> found;
        for (engine::Transform* child : battle().transform().Children())
            if (child->gameObject().name().starts_with("TowerExplosion"))
                found.push_back(&child->gameObject());
        return found;
    }
    [[nodiscard]] bool IsAttacker(const engine::GameObject* object) const {
        for (const auto& fighter : battle().listAlly)
            if (&fighter->gameObject() == object) return true;
        return false;
    }
};

TEST_F(TowerAmmunitionTest, AVolleySendsAProjectilePerFirePointThatExplodesOnAnAttacker) {
    TowerAttacker& tower = gun(3);
    tower.Attack();
    const std::vector<TowerAmmunition*> launched = Flying(tower);
    ASSERT_EQ(launched.size(), tower.firePoint.size());
    // The projectiles are destroyed while the test steps. A Ref then turns false, whereas the raw
    // pointers in launched may be used only while the shot is known to be alive.
    std::vector<engine::Ref<engine::GameObject>> shots;
    for (std::size_t i = 0; i < launched.size(); ++i) {
        EXPECT_EQ(launched[i]->transform().position(), tower.firePoint[i]->transform().position());
        EXPECT_TRUE(IsAttacker(launched[i]->target.Get())) << "aimed at an attacker";
        EXPECT_EQ(launched[i]->damage, 20);
        shots.emplace_back(&launched[i]->gameObject());
    }
    const float start =
        glm::distance(shots[0]->transform().position(), launched[0]->target->transform().position());
    StepFrames(6);
    // Guards the next check, which reads the target through the raw launched[0].
    ASSERT_TRUE(shots[0]);
    EXPECT_LT(glm::distance(shots[0]->transform().position(), launched[0]->target->transform().position()),
              start / 2);

    // With 1.5 s of flight this steps 1.0 s more, so a projectile that is gone by now was ended by
    // a hit and not by the clock.
    StepSeconds(TowerAmmunition::kFlightTime - 0.5f);
    for (const auto& shot : shots)
        EXPECT_FALSE(shot) << "ended on the attacker's body before its time was up";
    const std::vector<engine::GameObject*> blasts = Explosions();
    ASSERT_EQ(blasts.size(), shots.size());
    EXPECT_EQ(blasts[0]->transform().localScale(), glm::vec3(TowerAmmunition::kExplosionScale));
    EXPECT_TRUE(blasts[0]->GetComponent<engine::ParticleSystem>()->isPlaying());
    // The blasts began before this point, so a whole lifetime from here outlasts each of them.
    StepSeconds(TowerAmmunition::kExplosionLifetime);
    EXPECT_TRUE(Explosions().empty());
}

TEST_F(TowerAmmunitionTest, AProjectileEndsWhenItsTargetFallsOrItsTimeIsUp) {
    TowerAttacker& tower = gun(4);
    tower.Attack();
    std::vector<TowerAmmunition*> launched = Flying(tower);
    ASSERT_FALSE(launched.empty());
    const engine::Ref<engine::GameObject> first(&launched[0]->gameObject());
    // The blow is far larger than the attacker can take, and a single frame must be enough for the
    // projectile to notice the fall.
    launched[0]->target->GetComponent<WarriorObj>()->Damage(10000000, "");
    StepFrames(1);
    EXPECT_FALSE(first) << "its target fell";
    EXPECT_FALSE(Explosions().empty());

    // A defender has no body to end on: the projectile flies its 1.5 s.
    tower.Attack();
    launched = Flying(tower);
    ASSERT_FALSE(launched.empty());
    // Takes the last child as a projectile of the second volley, since others of the first may
    // still be flying with a frame already used up.
    launched.back()->SetBulletInfo(battle().listEnemy[0]->transform(), 0);
    const engine::Ref<engine::GameObject> lost(&launched.back()->gameObject());
    // The two steps add up to the flight time: at 1.4 s the projectile must still exist, at 1.5 s
    // it must be gone.
    StepSeconds(TowerAmmunition::kFlightTime - 0.1f);
    EXPECT_TRUE(lost);
    StepSeconds(0.1f);
    EXPECT_FALSE(lost);
}

}  // namespace
