// The castle boss's death rewards as the content plays them: its death clip's event reaches the death
// effect on the boss, and a boss killed in a castle battle pays its three diamonds and the raid offer.
#include <gtest/gtest.h>

#include <string_view>

#include "battle/BossAnimator.h"
#include "battle/CharactersDeathFX.h"
#include "battle/EnemyAnimationEvent.h"
#include "content/battle/BattleContent.h"
#include "content/fighters/FighterContent.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Template.h"
#include "tests/battle/BattleFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::BattleTest;
using testing_support::Fighter;

class BossDeathRewardsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        PlayerPrefsUtil::CurrentDiamond.Set(0);
        PlayerPrefsUtil::OpenFightAfterGame.Set(0);
        PlayerPrefsUtil::CurrentChanceAttack.Set(0);
    }

    // Steps `seconds` of scene time.
    void StepFor(double seconds) { StepUntil(scene->time().time + seconds); }
};

TEST_F(BossDeathRewardsTest, TheDeathClipsEventRaisesTheBossDeathOnTheModel) {
    engine::GameObject* boss = engine::Instantiate(engine::TemplateRegistry::Load(content::battle::kBossPath),
                                                   {0, 0, 40}, engine::EulerToQuat({0, 180, 0}));
    StepFrames(1);
    engine::GameObject& model = boss->transform().GetChild(0)->gameObject();
    ASSERT_NE(model.GetComponent<EnemyAnimationEvent>(), nullptr) << "the receiver sits beside the animator";
    auto* death = boss->GetComponent<CharactersDeathFX>();

    boss->GetComponent<BossAnimator>()->OnDeadTrigger();
    StepFor(content::fighters::kBossDeadEventTime - 2.0 / 32);
    EXPECT_FALSE(death->isDying());
    StepFor(3.0 / 32);
    EXPECT_TRUE(death->isDying());
    EXPECT_NE(boss->transform().Find("BossExplosion"), nullptr);
    EXPECT_EQ(PlayerPrefsUtil::OpenFightAfterGame.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::CurrentChanceAttack.Get(), 1);
    for (std::string_view part :
         {"EnemyAnimationEvent:", "allyevents:", "CharactersDeathFX:", "lies outside"})
        EXPECT_FALSE(log.Contains(part)) << testing::PrintToString(log.Lines());
}

TEST_F(BossDeathRewardsTest, ABossKilledInACastleBattlePaysThreeDiamonds) {
    PlayerPrefsUtil::Level.Set(3);
    Army({Fighter{1, 10.0f, 1.0f, 0.0f}});
    AllyStats(1000.0f, 100.0f, 0.0f);
    Soldiers(4);
    PlaceBoss();
    StepFrames(1);
    PreBattle();
    BattleStart();
    ASSERT_TRUE(RunToEnding());
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 4) << "the boss level is won";

    // The death clip raises the rewards; the last diamond reaches the counter about 2.8 s later.
    StepFor(content::fighters::kBossDeadEventTime + 3.5);
    EXPECT_EQ(PlayerPrefsUtil::CurrentDiamond.Get(), 3);
    EXPECT_EQ(PlayerPrefsUtil::OpenFightAfterGame.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::CurrentChanceAttack.Get(), 1);
}

}  // namespace
