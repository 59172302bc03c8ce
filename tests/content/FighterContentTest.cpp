#include "content/fighters/FighterContent.h"

#include <string>

#include <gtest/gtest.h>

#include "battle/BossAnimator.h"
#include "core/Utilities.h"
#include "engine/core/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"

namespace {

using namespace content::fighters;

bool HasState(std::string_view controller, const std::string& state) {
    const auto found = engine::AnimatorControllerTable::Find(controller);
    return found && !found->layers.empty() && found->layers.front().FindState(state) >= 0;
}

class FighterContentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFighterAnimations(); }
};

TEST_F(FighterContentTest, EveryHeroWeaponHasItsStates) {
    for (const WeaponSpec& weapon : Weapons())
        for (std::string_view state : {Utilities::IDLE_ANIMATION_NAME, Utilities::RUN_ANIMATION_NAME,
                                       Utilities::FLIP_ANIMATION_NAME, Utilities::DANCE_ANIMATION_NAME,
                                       Utilities::SHOOT1_ANIMATION_NAME, Utilities::SHOW_OFF_ANIMATION_NAME})
            EXPECT_TRUE(HasState(kHeroController, std::string(weapon.animationName) + std::string(state)))
                << weapon.weaponName << " " << state;
}

TEST_F(FighterContentTest, EveryBossGunHasItsStatesAndTheBossCanDie) {
    for (int gun = 0; gun < kBossGunCount; ++gun)
        for (std::string_view state : {"Idle", "Run", "Dance", "Shoot1", "Shoot2"})
            EXPECT_TRUE(HasState(kBossController, std::string(BossAnimator::PrefixName(
                                                      static_cast<BossAnimator::BossAnimationPrefix>(gun))) +
                                                      std::string(state)));
    EXPECT_TRUE(HasState(kBossController, "Boss_Dead"));
}

TEST_F(FighterContentTest, TroopsShareTheStateNamesAndMembersFireThePistol) {
    for (std::string_view controller : {kTrooperController, kMemberController})
        for (std::string_view state : {"Idle", "Run", "Flip", "Dance", "Shoot1", "Shoot2"})
            EXPECT_TRUE(HasState(controller, std::string(state))) << controller << " " << state;
    const auto shoot = engine::AnimationClipTable::Find("Troop/Shoot1");
    ASSERT_NE(shoot, nullptr);
    ASSERT_FALSE(shoot->events.empty());
    EXPECT_EQ(shoot->events.front().functionName, "PlayPistolFX");
}

TEST(FighterSkinsTest, WeaponsAndHeadItemsAreUnderSkins) {
    RegisterFighterSkins();
    EXPECT_EQ(Weapons().front().weaponName, "AK47Classic") << "the saved default is the first weapon";
    for (const WeaponSpec& weapon : Weapons())
        EXPECT_TRUE(engine::TemplateRegistry::Contains("Skins/" + std::string(weapon.weaponName)));
    for (std::string_view id : HeadItems())
        EXPECT_TRUE(engine::TemplateRegistry::Contains("Skins/" + std::string(id)));
    EXPECT_EQ(HeroWeaponList().size(), Weapons().size());
}

}  // namespace
