// The hero of the game's scene: its weapon and outfit come from the save, its clips and shots from
// the weapon in its hand, and its castle record from the weapon's bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/AlliesAnimationEventHandle.h"
#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "battle/CharactersDeathFX.h"
#include "battle/HeadHolderSlot.h"
#include "battle/HeroAnimator.h"
#include "battle/HeroEquipment.h"
#include "content/effects/EffectsContent.h"
#include "content/fighters/FighterContent.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "core/WeaponInfo.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"
#include "runner/AlliesController.h"
#include "runner/LevelController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using content::fighters::WeaponSpec;
using kalvo::sdk::PlayerPrefsUtil;

// The state the animator plays or fades into.
bool Plays(const engine::Animator& animator, const std::string& state) {
    // During a cross-fade the current state is still the old one, so the next state is checked
    // too; otherwise the answer would depend on how far the blend has got.
    return animator.GetCurrentState().IsName(state) || animator.GetNextState().IsName(state);
}

// Each test runs once per entry of Weapons(). The weapon has to be in the save before Build(), and
// the tests step two frames before they read the hero.
class HeroWeaponTest : public testing_support::GameSceneTest,
                       public ::testing::WithParamInterface<WeaponSpec> {
protected:
    // The front of the crowd list counts as the hero. The result is null while there is no crowd
    // or it is empty.
    engine::GameObject* Hero() const {
        return game.crowd && !game.crowd->AlliesCrowd.empty() ? game.crowd->AlliesCrowd.front().Get()
                                                              : nullptr;
    }

    // Live shots of the allies: bullets and beams on their bullet layer, and the flamethrower's flame
    // on its own layer.
    [[nodiscard]] int ShotsOnTheAllyBulletLayer() const {
        // This counts colliders, not shots, so a shot with two colliders on these layers adds two.
        // Compare the result only with an earlier count.
        int shots = 0;
        for (engine::Collider* collider : scene->FindObjectsOfType<engine::Collider>()) {
            const int layer = collider->gameObject().layer();
            if (layer == content::effects::kAllyBulletLayer || layer == content::fighters::kFlameLayer)
                ++shots;
        }
        return shots;
    }

    // The hero's record once the castle prepares its sides.
    const BaseEnemyObj& HeroRecordInTheCastle() {
        // Nothing is checked for null here: the caller needs a built scene with a current battle
        // and a hero in the crowd. The returned reference points into the hero's own component, so
        // it is valid only as long as the hero lives.
        game.builder->currBattle->OnPreBattle();
        return *Hero()->GetComponent<BaseEnemyObj>();
    }
};

TEST_P(HeroWeaponTest, TheSavedWeaponEquipsAndShoots) {
    const WeaponSpec& weapon = GetParam();
    PlayerPrefsUtil::CurrentWeaponItem.Set(std::string(weapon.weaponName));
    Build();
    StepFrames(2);
    ASSERT_NE(Hero(), nullptr);
    EXPECT_EQ(game.stats->currentGunInfo.damage, weapon.damage);
    EXPECT_EQ(game.stats->currentGunInfo.weaponName, weapon.weaponName);

    auto* animator = Hero()->GetComponent<HeroAnimator>();
    ASSERT_NE(animator, nullptr);
    // currentGun holds the animation prefix, not the weapon's name; the state names are this
    // prefix followed directly by "Idle" or "Shoot1".
    EXPECT_EQ(animator->currentGun, weapon.animationName);
    EXPECT_TRUE(Plays(*animator->selfAnimator, std::string(weapon.animationName) + "Idle"));

    // Colliders already on these layers are counted first, so that only a rise above them passes
    // as a shot.
    const int before = ShotsOnTheAllyBulletLayer();
    animator->OnShoot1Trigger(true);
    // The peak over 20 frames is kept, because a short-lived shot may be gone again by the last
    // frame.
    int most = before;
    for (int frame = 0; frame < 20; ++frame) {
        StepFrames(1);
        most = std::max(most, ShotsOnTheAllyBulletLayer());
    }
    EXPECT_TRUE(Plays(*animator->selfAnimator, std::string(weapon.animationName) + "Shoot1"));
    EXPECT_GT(most, before) << weapon.weaponName;
}

TEST_P(HeroWeaponTest, TheCastleHeroGetsTheWeaponsBonus) {
    const WeaponSpec& weapon = GetParam();
    PlayerPrefsUtil::CurrentWeaponItem.Set(std::string(weapon.weaponName));
    Build();
    StepFrames(2);
    ASSERT_TRUE(game.builder->currBattle);
    const BaseEnemyObj& hero = HeroRecordInTheCastle();
    const float power = static_cast<float>(game.stats->playerATK.value);
    const float armor = static_cast<float>(game.stats->playerDEF.value);
    // With a power of zero, the expected power would be zero whatever the bonus, and the check
    // below would prove nothing.
    ASSERT_GT(power, 0.0f);
    // The weapon's damage is read as a percentage: a damage of 20 gives 0.2, so a power of 50 is
    // expected to become 60.
    const float bonus = static_cast<float>(weapon.damage) / 100.0f;
    EXPECT_FLOAT_EQ(hero.power, power + power * bonus);
    EXPECT_FLOAT_EQ(hero.armor, armor + armor * bonus);
    // The blood bonus is taken from the armor that has already been raised, so the weapon counts
    // twice. At defence level 1 the base is 15; an armor of 10 with a bonus of 0.2 becomes 12, and
    // the blood 15 + 12 * 0.2 = 17.4.
    const float blood = 10.0f * static_cast<float>(game.stats->playerDEF.level) + 5.0f;
    EXPECT_FLOAT_EQ(hero.blood, blood + hero.armor * bonus);
}

// The weapon's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Weapons, HeroWeaponTest, ::testing::ValuesIn(content::fighters::Weapons()),
                         [](const auto& info) { return std::string(info.param.weaponName); });

using HeroOutfitTest = testing_support::GameSceneTest;

TEST_F(HeroOutfitTest, TheSavedOutfitSitsOnTheHeroesHead) {
    PlayerPrefsUtil::CurrentItemOutfit.Set("head3");
    Build();
    StepFrames(2);
    auto* slot = scene->FindObjectOfType<HeadHolderSlot>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->currentItem);
    EXPECT_EQ(slot->currentItem->name(), "head3");
}

TEST_F(HeroOutfitTest, TheMenuPutsTheSavedWeaponBackAfterATryOn) {
    PlayerPrefsUtil::CurrentWeaponItem.Set("Shotgun");
    Build();
    StepFrames(2);
    auto* equipment = scene->FindObjectOfType<HeroEquipment>();
    ASSERT_NE(equipment, nullptr);
    equipment->EquipWeapon("Sniper", false);
    // Without this check, a try-on that changed nothing would also leave the Shotgun in hand and
    // let the test pass.
    ASSERT_EQ(equipment->currentWeapon->weaponName, "Sniper");
    game.ui->OpenMenuUI(true);
    ASSERT_TRUE(equipment->currentWeapon);
    EXPECT_EQ(equipment->currentWeapon->weaponName, "Shotgun");
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem.Get(), "Shotgun");
}

using CrowdDeathTest = testing_support::GameSceneTest;

TEST_F(CrowdDeathTest, ASoldiersDeathHidesItsModelAtOnce) {
    Build();
    StepFrames(1);
    engine::GameObject* soldier = scene->FindWithTag("NeutralChar");
    ASSERT_NE(soldier, nullptr);
    // The tagged object need not carry the effect itself; the search starts there and goes up
    // through its parents.
    auto* death = soldier->GetComponentInParent<CharactersDeathFX>();
    ASSERT_NE(death, nullptr);
    engine::Transform* mesh = death->transform().Find(Utilities::CHARACTER_MESH_NAME);
    ASSERT_NE(mesh, nullptr);
    // No frame is stepped between this call and the check, so the model has to be hidden within
    // the call itself.
    death->DisplayDeathFX(CharactersDeathFX::CharType::Allied);
    EXPECT_FALSE(mesh->gameObject().activeSelf());
}

}  // namespace
