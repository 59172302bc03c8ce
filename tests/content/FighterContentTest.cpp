/*
 * Checks that the fighters' registered animations and skins fit together by name. The register
 * functions fill the tables of controllers, clips and templates, and the tests then look entries
 * up, so registration has to come before any lookup. Some tests ask whether a controller has the
 * states built from a weapon's or gun's prefix and a state name. Others follow a controller
 * through its states and clips to their events, and ask a receiver component whether it has the
 * method each event names.
 */
#include "content/fighters/FighterContent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/AlliesAnimationEventHandle.h"
#include "battle/BossAnimator.h"
#include "battle/EnemyAnimationEvent.h"
#include "core/Utilities.h"
#include "engine/core/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace content::fighters;

// Only the first layer is searched. An unknown controller or one without layers gives false, and
// since FindState returns an index, 0 is a valid hit.
bool HasState(std::string_view controller, const std::string& state) {
    const auto found = engine::AnimatorControllerTable::Find(controller);
    return found && !found->layers.empty() && found->layers.front().FindState(state) >= 0;
}

class FighterContentTest : public ::testing::Test {
protected:
    // This runs before each test, so the registration has to bear being repeated within one
    // process.
    void SetUp() override { RegisterFighterAnimations(); }
};

TEST_F(FighterContentTest, EveryHeroWeaponHasItsStates) {
    // States are looked up by the weapon's animation prefix; its own name appears only in the
    // failure message.
    for (const WeaponSpec& weapon : Weapons())
        for (std::string_view state : {Utilities::IDLE_ANIMATION_NAME, Utilities::RUN_ANIMATION_NAME,
                                       Utilities::FLIP_ANIMATION_NAME, Utilities::DANCE_ANIMATION_NAME,
                                       Utilities::SHOOT1_ANIMATION_NAME, Utilities::SHOW_OFF_ANIMATION_NAME})
            EXPECT_TRUE(HasState(kHeroController, std::string(weapon.animationName) + std::string(state)))
                << weapon.weaponName << " " << state;
}

TEST_F(FighterContentTest, EveryBossGunHasItsStatesAndTheBossCanDie) {
    // The loop index is cast straight to the prefix enum, so its values have to cover 0 to
    // kBossGunCount - 1 without a gap.
    for (int gun = 0; gun < kBossGunCount; ++gun)
        for (std::string_view state : {"Idle", "Run", "Dance", "Shoot1", "Shoot2"})
            EXPECT_TRUE(HasState(kBossController, std::string(BossAnimator::PrefixName(
                                                      static_cast<BossAnimator::BossAnimationPrefix>(gun))) +
                                                      std::string(state)));
    // The death state carries no gun prefix, so one check outside the loop serves all the guns.
    EXPECT_TRUE(HasState(kBossController, "Boss_Dead"));
}

TEST_F(FighterContentTest, TroopsShareTheStateNamesAndMembersFireThePistol) {
    for (std::string_view controller : {kTrooperController, kMemberController})
        for (std::string_view state : {"Idle", "Run", "Flip", "Dance", "Shoot1", "Shoot2"})
            EXPECT_TRUE(HasState(controller, std::string(state))) << controller << " " << state;
    const auto shoot = engine::AnimationClipTable::Find("Troop/Shoot1");
    ASSERT_NE(shoot, nullptr);
    // Calling front() on an empty list is undefined, so the test has to stop here if the clip has
    // no events.
    ASSERT_FALSE(shoot->events.empty());
    EXPECT_EQ(shoot->events.front().functionName, "PlayPistolFX");
}

// Every animation event of a controller's clips names a method of the receiver its models carry:
// the allies' events for the hero and the crowd members, the enemies' for the troopers and the boss.
class ClipEventReceiverTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterFighterAnimations();
    }

    // The events of `controller` that `receiver` does not answer, as "state: event".
    static std::vector<std::string> Unanswered(std::string_view controller,
                                               const engine::Component& receiver) {
        std::vector<std::string> missing;
        const auto found = engine::AnimatorControllerTable::Find(controller);
        // An unknown controller is reported as an entry of its own, because an empty list would
        // read as success.
        if (!found) return {"no controller " + std::string(controller)};
        // A state whose clip is not in the table adds nothing to the list, and an event used by
        // several states is listed once for each.
        for (const engine::AnimatorLayer& layer : found->layers)
            for (const engine::AnimatorState& state : layer.states)
                if (const auto clip = engine::AnimationClipTable::Find(state.clip))
                    for (const engine::AnimationEvent& event : clip->events)
                        if (!receiver.HasMethod(event.functionName))
                            missing.push_back(state.name + ": " + event.functionName);
        return missing;
    }
};

TEST_F(ClipEventReceiverTest, EveryFighterClipEventHasItsReceiver) {
    // Bare objects are enough as receivers: no clip is played, and the components are only asked
    // whether they have a method.
    auto* allies = Create("AllyModel")->AddComponent<AlliesAnimationEventHandle>();
    auto* enemies = Create("EnemyModel")->AddComponent<EnemyAnimationEvent>();
    EXPECT_TRUE(Unanswered(kHeroController, *allies).empty())
        << testing::PrintToString(Unanswered(kHeroController, *allies));
    EXPECT_TRUE(Unanswered(kMemberController, *allies).empty());
    EXPECT_TRUE(Unanswered(kTrooperController, *enemies).empty());
    EXPECT_TRUE(Unanswered(kBossController, *enemies).empty());
}

TEST_F(ClipEventReceiverTest, TheBossDeathClipRaisesTheDeathEffectBeforeItEnds) {
    const auto clip = engine::AnimationClipTable::Find("Boss/Boss_Dead");
    ASSERT_NE(clip, nullptr);
    // Exactly one event is expected, so the effect cannot be raised twice by the clip, and the
    // front() calls below have an element to read.
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events.front().functionName, "PlayDeadFX");
    EXPECT_LT(clip->events.front().time, clip->length);
}

TEST(FighterSkinsTest, WeaponsAndHeadItemsAreUnderSkins) {
    RegisterFighterSkins();
    // The order of Weapons() matters here: putting another weapon first breaks this check.
    EXPECT_EQ(Weapons().front().weaponName, "AK47Classic") << "the saved default is the first weapon";
    for (const WeaponSpec& weapon : Weapons())
        EXPECT_TRUE(engine::TemplateRegistry::Contains("Skins/" + std::string(weapon.weaponName)));
    for (std::string_view id : HeadItems())
        EXPECT_TRUE(engine::TemplateRegistry::Contains("Skins/" + std::string(id)));
    // Only the sizes are compared, so this catches a weapon left out of the list but not one
    // listed under a wrong name.
    EXPECT_EQ(HeroWeaponList().size(), Weapons().size());
}

}  // namespace
