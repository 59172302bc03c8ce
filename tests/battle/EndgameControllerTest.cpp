// The end-of-level dispatch and its trigger volumes.
#include <gtest/gtest.h>

#include "battle/BonusFinalTrigger.h"
#include "battle/EndgameDetector.h"
#include "core/Utilities.h"
#include "engine/physics/Collider.h"
#include "tests/battle/BattleFixture.h"

namespace {

using testing_support::BattleTest;

// Every test starts in a running level with two troopers requested for the castle. Some tests call
// the endgame methods directly, others move the crowd into a trigger volume and step frames, and
// both read the outcome from the game states, the castle and the log.
class EndgameControllerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        PlayerPrefsUtil::Level.Set(2);
        // The tests look for the change from INGAME to ENDGAME, so the start state has to be set
        // here.
        master->gameStates = GAME_STATES::INGAME;
        Troopers(2);
    }

    // The name must be that of an object under the castle with a box collider, because the result
    // of Find is used unchecked.
    engine::BoxCollider* DetectorBox(std::string_view name) const {
        return castle->transform().Find(name)->gameObject().GetComponent<engine::BoxCollider>();
    }

    // Moves every crowd member to castle depth `z` (spread across the track).
    void CrowdAt(float z) {
        // Members stand 1.5 apart, so five of them take x = -3, -1.5, 0, 1.5 and 3 and enter a
        // detector in the same step.
        float x = -3.0f;
        for (const auto& member : crowd->AlliesCrowd) {
            member->transform().SetPosition({x, 0.0f, z});
            x += 1.5f;
        }
    }
};

TEST_F(EndgameControllerTest, ANormalLevelPreparesTheCastle) {
    // With -2 the castle gets prepared. The tests below use -1 and 0 for the bonus paths.
    PlayerPrefsUtil::memIdxbonusMap.Set(-2);
    endgame->OnPreBattle();
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    // No soldiers were added, yet one ally is expected; with four soldiers the detector test
    // expects five. The two enemies match the two troopers of the set-up.
    EXPECT_EQ(Allies().size(), 1u);
    EXPECT_EQ(Enemies().size(), 2u);
}

TEST_F(EndgameControllerTest, ABonusMapLeavesTheCastleAloneEvenWhenOneIsLaid) {
    PlayerPrefsUtil::memIdxbonusMap.Set(-1);
    endgame->OnPreBattle();
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    // The states advance just as in a normal level, so only these empty lists show that the castle
    // was skipped.
    EXPECT_TRUE(Allies().empty());
    EXPECT_TRUE(enemyPool->listUse.empty());
}

TEST_F(EndgameControllerTest, BattleStartDeploysOnce) {
    endgame->OnPreBattle();
    engine::GameObject* anchor = castle->deployingAlliesAnchor.Get();
    endgame->OnBattleStart(&anchor->transform());
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::DEPLOYMENT_STARTED);
    EXPECT_TRUE(castle->isPreBattle);
    EXPECT_EQ(castle->deployingAlliesPositions.size(), 1u);
    EXPECT_EQ(log.Count("checkplay: type battle="), 1);
    // The repeated call must be ignored. The log line still counted once shows that the deployment
    // did not run again.
    endgame->OnBattleStart(&anchor->transform());
    EXPECT_EQ(log.Count("checkplay: type battle="), 1);
}

TEST_F(EndgameControllerTest, ManyMembersInTheFirstDetectorInOneFrameDispatchOnce) {
    Soldiers(4);
    CrowdAt(2.0f);
    StepFrames(1);
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    // Switching the detector off keeps the members still inside it from dispatching again.
    EXPECT_FALSE(DetectorBox(content::battle::kPreBattleDetector)->enabled());
    EXPECT_EQ(log.Count("checkplay: atp="), 1);
    EXPECT_EQ(Allies().size(), 5u);
}

TEST_F(EndgameControllerTest, TheSecondDetectorStartsTheBattleAtTheAlliesAnchor) {
    endgame->OnPreBattle();
    // OnPreBattle was called directly, so the first detector is still on. It is switched off by
    // hand to leave the second one as the only cause of what follows.
    DetectorBox(content::battle::kPreBattleDetector)->SetEnabled(false);
    CrowdAt(12.0f);
    StepFrames(1);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::DEPLOYMENT_STARTED);
    EXPECT_FALSE(DetectorBox(content::battle::kBattleDetector)->enabled());
    EXPECT_EQ(castle->deployingAlliesAnchor->name(), content::battle::kAlliesAnchor);
    // The crowd stands at z = 12 but the slot is at z = 16, so the slot is not taken from where
    // the members stand.
    EXPECT_EQ(castle->deployingAlliesPositions[0], glm::vec3(0, 0, 16));
}

TEST_F(EndgameControllerTest, OtherCollidersPassTheDetectorsUnnoticed) {
    engine::GameObject* bullet = Create("Bullet");
    bullet->SetTag(std::string(Utilities::BULLET_TAG));
    // The bullet has the layer of an ally character and lies inside the first detector's depth, so
    // the layer alone must not be enough to set it off.
    bullet->SetLayer(content::crowd::kAllyCharacterLayer);
    auto* sphere = bullet->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.3f;
    sphere->isTrigger = true;
    bullet->transform().SetPosition({0, 1, 2});
    StepFrames(2);
    EXPECT_EQ(master->gameStates, GAME_STATES::INGAME);
    EXPECT_TRUE(DetectorBox(content::battle::kPreBattleDetector)->enabled());
}

TEST_F(EndgameControllerTest, TheFinalBonusTriggerDispatchesOnce) {
    PlayerPrefsUtil::memIdxbonusMap.Set(0);
    engine::GameObject* end = Create("BonusFinalTrigger");
    end->SetLayer(content::crowd::kTrackTriggerLayer);
    auto* box = end->AddComponent<engine::BoxCollider>();
    box->size = {16, 4, 1};
    box->center = {0, 2, 0};
    box->isTrigger = true;
    end->AddComponent<BonusFinalTrigger>();
    // At z = -20 the volume is far from the castle detectors, which the other tests reach at z = 2
    // and z = 12. Only this trigger can cause the dispatch.
    end->transform().SetPosition({0, 0, -20});
    Soldiers(2);
    CrowdAt(-20.0f);
    StepFrames(1);
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    EXPECT_FALSE(box->enabled());
    EXPECT_TRUE(log.Contains("checkplay: endgame: no final-bonus chest is laid"));
    // Several members enter together, but one log line means one dispatch.
    EXPECT_EQ(log.Count("checkplay: endgame:"), 1);
}

}  // namespace
