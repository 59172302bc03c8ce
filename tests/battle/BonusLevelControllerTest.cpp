/*
 * Plays bonus levels in a small arena built in code, where taps recruit allies into a grid and
 * enemies arrive in waves. Each test taps through SpawnAlly, steps frames of 1/32 s so that
 * cool-downs, walks and waves run, and then reads the controller's counters and lists. Deaths are
 * forced by calling Die or by raising a fighter's damageCount to its limit, which takes effect on
 * a later frame. The end of a level shows in the shared master as FIGHTING together with MENU, for
 * a win and a loss alike. Coins, the level and the bosses' gun rotation go through the player
 * preferences.
 */
#include "battle/BonusLevelController.h"

#include <gtest/gtest.h>

#include "battle/AllyLevelBonus.h"
#include "battle/BossLevelBonus.h"
#include "battle/EnemyLevelBonus.h"
#include "battle/FlameThrowerBullet.h"
#include "content/bonus/BonusContent.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "tests/ads/AdsFixture.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::BattleEffectsTest;

// An arena with the controller, its spawners, a grid of five slots per row and the fighters'
// templates, on a bonus level that has started.
class BonusLevelControllerTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        // The arena is dressed and the level marked as a bonus level before the controller is
        // created, so both are in place when its first frame runs.
        content::bonus::DressBonusArena();
        master->isBonusLevel = true;
        {
            engine::Scene::ConstructionScope scope(*scene);
            arena = scene->CreateGameObject("Arena");
            controller = arena->AddComponent<BonusLevelController>();
            controller->allySpawner = Anchor("AllySpawner", {0, 0, 0}, *arena);
            controller->enemySpawner = Anchor("EnemySpawner", {0, 0, 60}, *arena);
            controller->attackZone = Anchor("AttackZone", {0, 0, 20}, *arena);
            controller->anchorBossAttack = Anchor("BossAnchor", {0, 0, 45}, *arena);
            controller->castle = Anchor("Castle", {0, 0, 65}, *arena);
            engine::GameObject* grid = Anchor("Grid", {0, 0, 10}, *arena);
            // The half turn about y mirrors the grid: Anchor0 at local x = 4 stands at world x =
            // -4, so slots fill towards +x in the world and later rows lie at smaller z, farther
            // from the enemies.
            grid->transform().SetLocalEulerAngles({0, 180, 0});
            controller->allyPosition = {Anchor("Anchor0", {4, 0, 0}, *grid),
                                        Anchor("Anchor1", {-4, 0, 0}, *grid)};
            controller->allyPrefab = engine::TemplateRegistry::Load(content::bonus::kAllyPath);
            controller->enemyPrefab = engine::TemplateRegistry::Load(content::bonus::kEnemyPath);
            controller->bossPrefab = engine::TemplateRegistry::Load(content::bonus::kBossPath);
        }
        // The references above are all set before this frame, the first one the controller lives
        // through.
        StepFrames(1);
    }

    // The position is relative to the parent. The arena stands at the origin, so for its direct
    // children it equals the world position, but for the grid's children it does not.
    engine::GameObject* Anchor(std::string name, const glm::vec3& local, engine::GameObject& parent) {
        engine::GameObject* anchor = scene->CreateGameObject(std::move(name), &parent.transform());
        anchor->transform().SetLocalPosition(local);
        return anchor;
    }

    // Taps once, then lets the cool-down run out.
    void TapAndWait() {
        controller->SpawnAlly();
        // 34 frames are 1.0625 s. A tap after 16 frames is still refused, so a shorter wait could
        // silently lose an ally.
        StepFrames(34);
    }

    engine::GameObject* arena = nullptr;
    BonusLevelController* controller = nullptr;
};

// One wave comes with the tap itself and four remain in turnCount. The cool-down is checked from
// both sides: refused after 16 frames, accepted after 34.
TEST_F(BonusLevelControllerTest, FirstTapStartsTheFirstWaveAndTheCoolDownRefusesTheNext) {
    EXPECT_EQ(master->gameStates, GAME_STATES::INGAME);
    EXPECT_EQ(controller->currentEnemy, 0);
    controller->SpawnAlly();
    EXPECT_TRUE(controller->isStart);
    EXPECT_EQ(controller->turnCount, 4);
    EXPECT_GE(controller->currentEnemy, 8);
    EXPECT_EQ(controller->allyCount, 1);
    StepFrames(16);  // half a second
    controller->SpawnAlly();
    EXPECT_EQ(controller->allyCount, 1);
    StepFrames(18);
    controller->SpawnAlly();
    EXPECT_EQ(controller->allyCount, 2);
}

TEST_F(BonusLevelControllerTest, GridRowsHoldFiveSlotsTwoUnitsApart) {
    for (int i = 0; i < 6; ++i)
        TapAndWait();
    StepFrames(100);                               // every ally reaches its slot
    // The hero is in listAllies but not in allyCount, so recruit n is found at index n.
    ASSERT_EQ(controller->listAllies.size(), 7u);  // the hero first
    const float gridZ = controller->allyPosition[0]->transform().position().z;
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 at = controller->listAllies[static_cast<std::size_t>(i + 1)]->transform().position();
        EXPECT_NEAR(at.x, -4.0f + 2.0f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(at.z, gridZ, 1e-3f) << i;
    }
    const glm::vec3 sixth = controller->listAllies[6]->transform().position();
    EXPECT_NEAR(sixth.x, -4.0f, 1e-3f);
    // The sixth recruit starts the second row: back at x = -4 and 1.5 behind the first.
    EXPECT_NEAR(sixth.z, gridZ - 1.5f, 1e-3f);
}

TEST_F(BonusLevelControllerTest, FifteenthAllyIsRefusedAndADeadAllyFreesItsSlot) {
    for (int i = 0; i < 15; ++i)
        TapAndWait();
    EXPECT_EQ(controller->allyCount, BonusLevelController::kMaxAllies);
    StepFrames(100);
    // Index 3 is the third recruit because the hero holds index 0.
    engine::GameObject* third = controller->listAllies[3].Get();
    // The position has to be copied now, as the ally is gone after the next frame.
    const glm::vec3 freed = third->transform().position();
    // row and posXally mark where the grid goes on growing. They must be unchanged after the
    // replacement, which shows that the new ally took the freed slot and not the next fresh one.
    const int row = controller->row;
    const float across = controller->posXally;
    third->GetComponent<AllyLevelBonus>()->damageCount = AllyLevelBonus::kAllyHitLimit;
    StepFrames(1);
    EXPECT_EQ(controller->allyCount, BonusLevelController::kMaxAllies - 1);
    TapAndWait();
    StepFrames(100);
    EXPECT_EQ(controller->row, row);
    EXPECT_EQ(controller->posXally, across);
    // The newest ally is at the back of the list, whichever slot it was given.
    const glm::vec3 at = controller->listAllies.back()->transform().position();
    EXPECT_NEAR(glm::distance(at, freed), 0.0f, 1e-3f);
}

// A fighter one hit short of its limit must survive a frame, and the next hit must remove it. The
// reference turns null once the object is destroyed, so it can be tested after the death. Looking
// up EnemyLevelBonus finds the boss's fighter as well.
TEST_F(BonusLevelControllerTest, HitLimitsPerFighter) {
    struct Case {
        bool boss;
        int limit;
    };
    for (const Case c : {Case{false, 10}, Case{true, 100}}) {
        engine::GameObject* enemy = engine::Instantiate(
            engine::TemplateRegistry::Load(c.boss ? content::bonus::kBossPath : content::bonus::kEnemyPath));
        engine::Ref<engine::GameObject> ref(enemy);
        auto* fighter = enemy->GetComponent<EnemyLevelBonus>();
        fighter->damageCount = c.limit - 1;
        StepFrames(1);
        EXPECT_NE(ref.Get(), nullptr) << c.limit;
        fighter->TakeDamage();
        StepFrames(1);
        EXPECT_EQ(ref.Get(), nullptr) << c.limit;
    }
}

TEST_F(BonusLevelControllerTest, DeadZoneDeathPaysFiveCoinsOnce) {
    engine::GameObject* enemy =
        engine::Instantiate(engine::TemplateRegistry::Load(content::bonus::kEnemyPath));
    // This enemy came from no wave, so it is listed by hand to let Die take it off again.
    controller->listAllEnemies.push_back(enemy);
    const int before = PlayerPrefsUtil::CurrentCoinPlayer.Get();
    auto* fighter = enemy->GetComponent<EnemyLevelBonus>();
    fighter->Die();
    // A second death of the same enemy must neither pay nor count again.
    fighter->Die();
    EXPECT_EQ(PlayerPrefsUtil::CurrentCoinPlayer.Get(), before + EnemyLevelBonus::kDeadZoneCoins);
    EXPECT_EQ(controller->enemyDeathCount, 1);
    EXPECT_TRUE(controller->listAllEnemies.empty());
}

// The level is won only when no wave is left and the deaths match the number of enemies that came.
// The loop ends in the frames that bring the last wave, whose enemies are still alive, so
// turnCount at 0 alone must not end the level.
TEST_F(BonusLevelControllerTest, WinsOnceEveryWaveHasComeAndEveryEnemyHasDied) {
    PlayerPrefsUtil::Level.Set(3);  // no boss
    controller->SpawnAlly();
    // Every enemy falls into the dead zone as soon as it comes, but the last wave.
    while (controller->turnCount > 0) {
        // Die removes the enemy from listAllEnemies, so the loop runs over a copy.
        for (const auto& enemy : std::vector(controller->listAllEnemies))
            if (enemy) enemy->GetComponent<EnemyLevelBonus>()->Die();
        StepFrames(8);
    }
    ASSERT_FALSE(controller->listAllEnemies.empty());
    EXPECT_NE(master->endgameStates, ENDGAME_STATES::FIGHTING);
    for (const auto& enemy : std::vector(controller->listAllEnemies))
        enemy->GetComponent<EnemyLevelBonus>()->Die();
    // currentEnemy is the running total of enemies that have come, not the number alive.
    EXPECT_EQ(controller->enemyDeathCount, controller->currentEnemy);
    StepFrames(1);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::FIGHTING);
    EXPECT_EQ(master->gameStates, GAME_STATES::MENU);
}

TEST_F(BonusLevelControllerTest, LosesWhenEveryAllyHasDied) {
    controller->SpawnAlly();
    StepFrames(100);  // an ally dies at its slot, not on its way there
    // The list includes the hero, so the hero must die too. Each fighter is asked for its own
    // HitLimit.
    for (const auto& ally : std::vector(controller->listAllies)) {
        auto* fighter = ally->GetComponent<AllyLevelBonus>();
        fighter->damageCount = fighter->HitLimit();
    }
    StepFrames(2);
    EXPECT_TRUE(controller->listAllies.empty());
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::FIGHTING);
    EXPECT_EQ(master->gameStates, GAME_STATES::MENU);
}

// The ad's callback is held back, so the end panel has to open through the scheduler's
// missed-callback report. When the held callback finally arrives, it must not open the panel a
// second time.
TEST_F(BonusLevelControllerTest, ALostBonusLevelsInterstitialOpensTheEndPanelOnceThoughALateCloseFollows) {
    using kalvo::sdk::AD_State;
    PlayerPrefsUtil::Level.Set(5);
    kalvo::sdk::AdsHelper* ads = nullptr;
    ads_test::FakeAdapter* network = nullptr;
    {
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* object = scene->CreateGameObject("AdsHelper");
        ads = object->AddComponent<kalvo::sdk::AdsHelper>();
        network = object->AddComponent<ads_test::FakeAdapter>();
        network->adsType = 1;
        ads->adsFb = network;
    }
    StepFrames(1);
    ads->currConfig->fullStepShowCircle = {1};
    // The configuration is changed before reinit so that the helper starts again with the new
    // steps.
    ads->reinit();
    network->fullHeld = true;

    controller->SpawnAlly();
    StepFrames(100);  // an ally dies at its slot, not on its way there
    for (const auto& ally : std::vector(controller->listAllies)) {
        auto* fighter = ally->GetComponent<AllyLevelBonus>();
        fighter->damageCount = fighter->HitLimit();
    }
    // Waits up to 10 s for the interstitial and stops at the first one shown.
    for (int frame = 0; frame < 32 * 10 && network->fullShows.empty(); ++frame)
        StepFrames(1);
    ASSERT_EQ(network->fullShows.size(), 1u);
    // Put back to FIGHTING so that the panel's opening shows as a change to PRE_BATTLE; the same
    // is done again before the late close.
    master->endgameStates = ENDGAME_STATES::FIGHTING;
    StepFrames(32 * 3 + 2);  // the scheduler's missed-callback report opens the panel
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    master->endgameStates = ENDGAME_STATES::FIGHTING;
    network->fullShows[0](AD_State::AD_CLOSE);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::FIGHTING) << "the late close opens nothing more";
}

// The saved value is the gun for the next boss, moved on by each boss that is created. After gun 5
// the rotation returns to 2 and not to 1, so seven bosses carry 1, 2, 3, 4, 5, 2, 3.
TEST_F(BonusLevelControllerTest, SuccessiveBossesCarryTheGunRotation) {
    PlayerPrefsUtil::currentMemBossGun.Set(1);
    std::vector<int> guns;
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* boss =
            engine::Instantiate(engine::TemplateRegistry::Load(content::bonus::kBossPath));
        // Read straight after Instantiate with no frame in between, so the gun must be chosen
        // while the boss is being created.
        guns.push_back(boss->GetComponent<BossLevelBonus>()->currentIndexGun);
        const auto* gun =
            boss->transform().GetChild(0)->GetChild(2)->gameObject().GetComponent<engine::MeshFilter>();
        EXPECT_EQ(gun->sharedMesh,
                  boss->GetComponent<BossLevelBonus>()->listGun[static_cast<std::size_t>(guns.back())]);
        engine::Destroy(boss);
    }
    EXPECT_EQ(guns, (std::vector<int>{1, 2, 3, 4, 5, 2, 3}));
}

// Values below the range and above it (6 is just past the last gun) fall back to gun 1. The save
// then holds 2, so the rotation goes on normally from there.
TEST_F(BonusLevelControllerTest, ASavedGunThatIsNoGunGivesGunOne) {
    for (const int saved : {-3, 6, 99}) {
        PlayerPrefsUtil::currentMemBossGun.Set(saved);
        engine::GameObject* boss =
            engine::Instantiate(engine::TemplateRegistry::Load(content::bonus::kBossPath));
        EXPECT_EQ(boss->GetComponent<BossLevelBonus>()->currentIndexGun, 1) << saved;
        EXPECT_EQ(PlayerPrefsUtil::currentMemBossGun.Get(), 2) << saved;
        engine::Destroy(boss);
    }
}

TEST_F(BonusLevelControllerTest, FlameLandsOneHitPerEightStayContacts) {
    engine::GameObject* enemy =
        engine::Instantiate(engine::TemplateRegistry::Load(content::bonus::kEnemyPath));
    // The collider sits two levels below the enemy's root while the damage is counted on the
    // root's fighter, so a contact has to find its way up.
    auto* body =
        enemy->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(body, nullptr);
    auto* flame = scene->CreateGameObject("Flame")->AddComponent<FlameThrowerBullet>();
    // The contact handler is called directly, without physics: 16 contacts at 8 per hit make 2
    // hits.
    for (int i = 0; i < 16; ++i)
        flame->OnTriggerStay(*body);
    EXPECT_EQ(enemy->GetComponent<EnemyLevelBonus>()->damageCount, 2);
}

// Level and whether its fifth wave brings the boss.
class BonusBossWaveTest : public BonusLevelControllerTest,
                          public testing::WithParamInterface<std::pair<int, bool>> {
protected:
    // Every enemy but the boss falls into the dead zone as soon as it comes.
    void ClearTroopers() {
        // The boss must be left out explicitly, since it also answers to EnemyLevelBonus and would
        // die with the rest.
        for (const auto& enemy : std::vector(controller->listAllEnemies))
            if (enemy && !enemy->GetComponent<BossLevelBonus>())
                enemy->GetComponent<EnemyLevelBonus>()->Die();
    }
};

// Troopers are cleared all along, so whatever is left at the end can only be the boss. Twelve
// rounds of 32 frames give 12 s, more than the march needs, and the first round removes the last
// wave's troopers.
TEST_P(BonusBossWaveTest, FifthWaveBringsTheBossFromTheFourthLevel) {
    const auto [level, withBoss] = GetParam();
    PlayerPrefsUtil::Level.Set(level);
    controller->SpawnAlly();
    while (controller->turnCount > 0) {
        ClearTroopers();
        StepFrames(8);
    }
    for (int i = 0; i < 12; ++i) {  // the boss's 9 s march
        ClearTroopers();
        StepFrames(32);
    }
    ASSERT_EQ(controller->listAllEnemies.size(), withBoss ? 1u : 0u);
    // Without a boss the list is empty and front() below would be invalid.
    if (!withBoss) return;
    engine::GameObject* boss = controller->listAllEnemies.front().Get();
    ASSERT_EQ(controller->listEnemies.size(), 1u);
    EXPECT_EQ(controller->listEnemies.front().Get(), boss);
    // The boss stops 20 short of its anchor: 45 - 20 gives z = 25.
    EXPECT_NEAR(boss->transform().position().z,
                controller->anchorBossAttack->transform().position().z - 20.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Levels, BonusBossWaveTest,
                         testing::Values(std::pair{3, false}, std::pair{4, true}, std::pair{7, true}));

}  // namespace
