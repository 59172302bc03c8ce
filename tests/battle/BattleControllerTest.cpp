// The castle battle: side preparation, the duel step of both formula variants, rebalancing hooks,
// the ending test and its reports, the boss placement, and a castle battle played end to end through
// its two detectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFormation.h"
#include "battle/BossHealthBar.h"
#include "battle/CharactersDeathFX.h"
#include "core/Utilities.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "tests/battle/BattleFixture.h"

namespace {

using kalvo::sdk::AnalyticCommonParam;
using kalvo::sdk::FIRhelper;
using testing_support::BattleTest;
using testing_support::Fighter;

// Names in queue order, so `back()` is the event queued last, which is how the ending tests read
// the win or lose report.
std::vector<std::string> QueuedEvents() {
    std::vector<std::string> names;
    for (const auto& entry : FIRhelper::listWaitLog)
        names.push_back(entry.nameevent);
    return names;
}

// Default hero for the tests below: attack 20 and defence 2, both at level 1. The middle number of
// each triple is the level, and the hero's hit points come from the defence level: 10 × 1 + 5 =
// 15.
class BattleControllerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Tests that expect level 3 after a win count on this start at level 2.
        PlayerPrefsUtil::Level.Set(2);
        stats->playerATK = {20, 1, 0};
        stats->playerDEF = {2, 1, 0};
    }

    // A weapon in the hero's hands with `damage` percent.
    void Weapon(int damage) { stats->currentGunInfo.damage = damage; }
};

// Side totals are plain sums over the whole crowd, hero included: 38 + 12 + 12 = 62 hit points, 6
// + 2 + 2 = 10 armor and 30 + 11 + 11 = 52 power.
TEST_F(BattleControllerTest, PreparesTheHeroFromThePlayersStatsAndTheOthersFromTheArmy) {
    stats->playerATK = {20, 2, 0};
    stats->playerDEF = {4, 3, 0};
    Weapon(50);
    AllyStats(12, 11, 2);
    Soldiers(2);
    // The four numbers are type, hit points, power and armor; type 1 is the boss.
    Troopers(3, {0, 10, 10, 1});
    PreBattle();

    const std::vector<BaseEnemyObj*> allies = Allies();
    ASSERT_EQ(allies.size(), 3u);
    EXPECT_EQ(allies[0]->gameObject().name(), "Main Player");
    EXPECT_FLOAT_EQ(allies[0]->blood, 38.0f);  // 10 × 3 + 5, then + 6 × 50 %
    EXPECT_FLOAT_EQ(allies[0]->power, 30.0f);  // 20 + 50 %
    EXPECT_FLOAT_EQ(allies[0]->armor, 6.0f);   // 4 + 50 %
    // Index 0 is the hero. The weapon's percentage must not reach the soldiers, who keep the
    // army's plain values.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FLOAT_EQ(allies[i]->blood, 12.0f);
        EXPECT_FLOAT_EQ(allies[i]->power, 11.0f);
        EXPECT_FLOAT_EQ(allies[i]->armor, 2.0f);
    }
    EXPECT_FLOAT_EQ(castle->GetAllyCrowdHP(), 62.0f);
    EXPECT_FLOAT_EQ(castle->GetAllyCrowdArmor(), 10.0f);
    EXPECT_FLOAT_EQ(castle->GetAllyCrowdDPS(), 52.0f);
    EXPECT_FLOAT_EQ(castle->GetEnemyCrowdHP(), 30.0f);
    EXPECT_FLOAT_EQ(castle->GetEnemyCrowdArmor(), 3.0f);
    EXPECT_FLOAT_EQ(castle->GetEnemyCrowdDPS(), 30.0f);
    // Preparation leaves all three troopers in the reserve; engaging them is the refill's work.
    EXPECT_EQ(castle->listIdx4fightingEnemy.size(), 3u);
    EXPECT_TRUE(log.Contains("checkplay: atp=52, atb=62, ata=10"));
    // The per-fighter line shows a soldier's values (11, 12, 2), not the hero's 30, 38 and 6.
    EXPECT_TRUE(log.Contains("checkplay: apower=11, a bl=12, a ar=2"));
    EXPECT_TRUE(log.Contains("checkplay: etp=30, etb=30, eta=3"));
    EXPECT_TRUE(log.Contains("checkplay: epower=10, e bl=10, e ar=1"));
    // Preparing moves the game state on but starts no duel: that takes BattleStart and the aiming
    // time after it.
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
}

TEST_F(BattleControllerTest, TroopersAppearOnTheSpawnerLineUnderTheCastle) {
    Troopers(2);
    // One float is drawn per trooper as it is placed, 0 giving the left spawner and 1 the right.
    // The script has to be installed before PreBattle, which consumes the draws.
    Script({}, {0.0f, 1.0f});
    PreBattle();
    const std::vector<BaseEnemyObj*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->transform().position(), castle->leftSpawner->transform().position());
    EXPECT_EQ(enemies[1]->transform().position(), castle->rightSpawner->transform().position());
    EXPECT_EQ(enemies[0]->transform().parent(), &castle->transform());
}

// One duel step on hand-set engagements: hero waiting, two soldiers engaged; four troopers of which
// two are engaged.
class DuelStepTest : public BattleControllerTest, public testing::WithParamInterface<int> {
protected:
    // The engagement lists are written by hand after PreBattle, so a test depends on one call of
    // Fight and not on which fighters a refill would have drawn. Both variants share this set-up;
    // the parameter selects the formula.
    void SetUp() override {
        BattleControllerTest::SetUp();
        PlayerPrefsUtil::TypeBattleFight.Set(GetParam());
        AllyStats(12, 10, 1);
        Soldiers(2);
        Troopers(4, {0, 10, 8, 1});
        PreBattle();
        const auto allies = Allies();
        const auto enemies = Enemies();
        // allies[0] is the hero, so he waits and can take no damage in the step, while his power
        // still counts in his side's total.
        castle->listAllyfighted = {allies[1], allies[2]};
        castle->listIdx4fightingAlly = {allies[0]};
        castle->listEnemyfighted = {enemies[0], enemies[1]};
        castle->listIdx4fightingEnemy = {enemies[2], enemies[3]};
        // The starting totals are recorded while everyone lives, and variant 1 goes on spreading
        // them after losses. Waiting fighters count as well: 40 for the allies, 32 for the
        // enemies.
        castle->totalPowerAllies = castle->GetAllyCrowdDPS();    // 20 + 10 + 10
        castle->totalPowerEnemies = castle->GetEnemyCrowdDPS();  // 4 × 8
    }
};

// Each engaged fighter loses tempo × time × (share of the opposing power − own armor) × 0.2. A
// trooper's share is 40 / 2 = 20, so variant 0 takes 0.5 × 19 × 0.2 = 1.9 and leaves 8.1; variant
// 1 takes 0.45 of that, 0.855, and leaves 9.145.
TEST_P(DuelStepTest, DamagesEngagedFightersByTheFormula) {
    Script();
    castle->Fight(0.5f);
    // Variant 1: tempo at the lowest power of the curve (40 clamps to 50) is 0.45, and each side's
    // starting power is spread over the engaged opponents. Variant 0: tempo 1 and current power.
    const float k = GetParam() == 1 ? 0.45f : 1.0f;
    const float toEnemy = 40.0f / 2.0f;
    const float toAlly = 32.0f / 2.0f;
    const auto allies = Allies();
    const auto enemies = Enemies();
    EXPECT_FLOAT_EQ(enemies[0]->blood, 10.0f - k * 0.5f * (toEnemy - 1.0f) * 0.2f);
    EXPECT_FLOAT_EQ(enemies[1]->blood, 10.0f - k * 0.5f * (toEnemy - 1.0f) * 0.2f);
    // Waiting trooper: its power is part of the 32 that hurts the allies, yet it takes no damage
    // itself.
    EXPECT_FLOAT_EQ(enemies[2]->blood, 10.0f);
    EXPECT_FLOAT_EQ(allies[1]->blood, 12.0f - k * 0.5f * (toAlly - 1.0f) * 0.2f);
    EXPECT_FLOAT_EQ(allies[0]->blood, 15.0f);  // the waiting hero: 10 × 1 + 5
    // The battle clock adds the raw step, not the step scaled by the tempo, so both variants read
    // 0.5.
    EXPECT_FLOAT_EQ(castle->totalTimeBattle, 0.5f);
}

TEST_P(DuelStepTest, ADeathRetargetsTheAlliesAndEngagesTheScriptedReserveIndex) {
    const auto enemies = Enemies();
    // Low enough to die in this step under either formula, since the weaker one still takes 0.855.
    enemies[0]->blood = 0.01f;
    // Three ally targets, then the refill's index into the reserve {trooper 2, trooper 3}.
    engine::ScriptedRandom& random = Script({1, 1, 0, 1});
    castle->Fight(0.5f);
    EXPECT_EQ(random.IntsLeft(), 0u);
    // The dead trooper leaves the crowd within the step, while its object lives on to play the
    // death effect. That is why the old pointer can still be read below.
    EXPECT_EQ(Enemies().size(), 3u);
    EXPECT_TRUE(enemies[0]->gameObject().GetComponent<CharactersDeathFX>()->isDying());
    ASSERT_EQ(castle->listEnemyfighted.size(), 2u);
    EXPECT_EQ(castle->listEnemyfighted[0].Get(), enemies[1]);
    // Draw 1 picks the second of the two reserves, trooper 3; trooper 2 goes on waiting.
    EXPECT_EQ(castle->listEnemyfighted[1].Get(), enemies[3]);
    ASSERT_EQ(castle->targetsMapAlly.size(), 3u);
    // The third shooter drew 0. Targets are drawn after the dead trooper has been removed, so
    // index 0 now means the former enemies[1].
    EXPECT_EQ(castle->targetsMapAlly[2].second.Get(), &Enemies()[0]->gameObject());
}

// A record destroyed before the step is dropped, and its power leaves its side's current power
// (which variant 0 spreads; variant 1 spreads the starting power).
TEST_P(DuelStepTest, ARecordDestroyedBeforeTheStepLeavesItsSidesPower) {
    // Variant 0 sums the living again: 3 × 8 = 24, a share of 12 and a loss of 0.5 × 11 × 0.2 =
    // 1.1. Variant 1 keeps the recorded 32, a share of 16 and a loss of 0.675.
    engine::Destroy(&Enemies()[3]->gameObject());  // a waiting trooper of power 8
    Script();
    castle->Fight(0.5f);
    const float k = GetParam() == 1 ? 0.45f : 1.0f;
    const float toAlly = GetParam() == 1 ? 32.0f / 2.0f : 24.0f / 2.0f;
    EXPECT_FLOAT_EQ(Allies()[1]->blood, 12.0f - k * 0.5f * (toAlly - 1.0f) * 0.2f);
    EXPECT_EQ(castle->enemyCrowd.size(), 3u);
    // The reserve list is pruned along with the crowd; otherwise a refill could draw the dead
    // record.
    EXPECT_EQ(castle->listIdx4fightingEnemy.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(TypeBattleFight, DuelStepTest, testing::Values(0, 1));

// A second aiming rewrites the map for the shooters left, in their order, with the new draws.
TEST_F(BattleControllerTest, ASecondAimingRewritesTheMapForTheShootersLeft) {
    Soldiers(3);
    Troopers(2, {0, 10, 8, 1});
    PreBattle();
    const auto allies = Allies();
    const auto enemies = Enemies();
    ASSERT_EQ(allies.size(), 4u);
    Script({0, 1, 0, 1});
    castle->UpdateTargetsAlly();
    // The handle reads as dead straight after Destroy, with no frame in between, so the second
    // aiming needs three draws instead of four.
    engine::Destroy(&allies[1]->gameObject());
    engine::ScriptedRandom& random = Script({1, 1, 0});
    castle->UpdateTargetsAlly();
    EXPECT_EQ(random.IntsLeft(), 0u);
    const BaseEnemyObj* shooters[] = {allies[0], allies[2], allies[3]};
    const BaseEnemyObj* targets[] = {enemies[1], enemies[1], enemies[0]};
    ASSERT_EQ(castle->targetsMapAlly.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(castle->targetsMapAlly[i].first.Get(), &shooters[i]->gameObject()) << i;
        EXPECT_EQ(castle->targetsMapAlly[i].second.Get(), &targets[i]->gameObject()) << i;
    }
}

// Aiming draws among the live records only, several shooters may share a target, and each turns to
// face where its own target stands; the totals skip a destroyed record too.
TEST_F(BattleControllerTest, AimingDrawsAmongTheLiveTargetsAndFacesEachShootersOwn) {
    Soldiers(3);
    Troopers(3, {0, 10, 8, 1});
    PreBattle();
    const auto allies = Allies();
    auto enemies = Enemies();
    ASSERT_EQ(allies.size(), 4u);
    ASSERT_EQ(enemies.size(), 3u);
    // A power unlike the others' makes a wrong total visible: 8 + 8 = 16 without this record, 21
    // with it.
    enemies[0]->power = 5.0f;
    // The two live targets stand far apart on either side, so a shooter turned to the wrong one
    // fails the angle check clearly.
    enemies[1]->transform().SetPosition({30, 0, 40});
    enemies[2]->transform().SetPosition({-30, 0, 40});
    engine::Destroy(&enemies[0]->gameObject());
    EXPECT_FLOAT_EQ(castle->GetEnemyCrowdDPS(), 16.0f);
    engine::ScriptedRandom& random = Script({1, 0, 1, 1});
    castle->UpdateTargetsAlly();
    EXPECT_EQ(random.IntsLeft(), 0u);
    const BaseEnemyObj* expected[] = {enemies[2], enemies[1], enemies[2], enemies[2]};
    ASSERT_EQ(castle->targetsMapAlly.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(castle->targetsMapAlly[i].first.Get(), &allies[i]->gameObject());
        EXPECT_EQ(castle->targetsMapAlly[i].second.Get(), &expected[i]->gameObject());
    }
    // The crowd runs on; a turn aims from where its fighter stands at its first update.
    StepFrames(1);
    std::vector<glm::vec3> from;
    for (const BaseEnemyObj* ally : allies)
        from.push_back(ally->transform().position());
    StepUntil(scene->time().time + Utilities::ENDGAME_AIMING_TIME);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        glm::vec3 towards = expected[i]->transform().position() - from[i];
        glm::vec3 facing = allies[i]->transform().forward();
        // Turns are level, so height is removed from both vectors before they are compared. A dot
        // product above 0.9999 allows less than one degree of error.
        towards.y = facing.y = 0.0f;
        EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(towards)), 0.9999f);
    }
}

// Every death retargets the whole crowd, so a fighter's turns overlap; it turns exactly as a twin
// beside it that keeps every turn running.
TEST_F(BattleControllerTest, RetargetingEveryFrameTurnsAFighterAsItsOverlappingTurnsWould) {
    Soldiers(1);
    Troopers(3);
    PreBattle();
    const auto allies = Allies();
    const auto enemies = Enemies();
    ASSERT_EQ(allies.size(), 2u);
    engine::Transform& body = allies[1]->transform();
    // It shares the fighter's parent, so equal local poses give equal world poses.
    engine::Transform& twin = scene->CreateGameObject("Twin", body.parent())->transform();
    twin.SetLocalPosition(body.localPosition());
    twin.SetLocalRotation(body.localRotation());
    // The crowd keeps gathering while the turns run: the twin walks with the fighter.
    scene->AddPhaseHook(engine::FramePhase::Update, [&] { twin.SetLocalPosition(body.localPosition()); });
    engine::ScriptedRandom& random = Script();
    for (int frame = 0; frame < 20; ++frame) {
        // The target changes on each frame (0, 1, 2, 0, …), so a new turn begins while earlier
        // ones still run.
        const int pick = frame % 3;
        random.PushInt(0);  // the hero's target
        random.PushInt(pick);
        castle->UpdateTargetsAlly();
        glm::vec3 point = enemies[static_cast<size_t>(pick)]->transform().position();
        // Aiming at the twin's own height keeps the turn level, as the crowd's turns are.
        point.y = twin.position().y;
        engine::Tweens::LookAt(twin, point, Utilities::ENDGAME_AIMING_TIME);
        StepFrames(1);
        // Compared component by component without tolerance: a small difference in how overlapping
        // turns blend would grow over the frames, and the assertion stops at the first frame that
        // differs.
        const glm::quat turned = body.rotation();
        const glm::quat expected = twin.rotation();
        ASSERT_TRUE(turned.x == expected.x && turned.y == expected.y && turned.z == expected.z &&
                    turned.w == expected.w)
            << "frame " << frame;
    }
    // Enough frames for the last turns to run out; afterwards no tween may be left on the fighter.
    StepFrames(20);
    EXPECT_EQ(body.rotation(), twin.rotation());
    EXPECT_FALSE(engine::Tweens::IsTweening(body));
}

// Variant 0 reads the powers as they stand at the step. The enemies' 8 + 0 falls on one engaged
// ally, so he loses 0.25 × (8 − 1) × 0.2 = 0.35. With the prepared 16 he would lose 0.75.
TEST_F(BattleControllerTest, TypeZeroLossesWeakenASideAtOnce) {
    PlayerPrefsUtil::TypeBattleFight.Set(0);
    AllyStats(12, 10, 1);
    Soldiers(1);
    Troopers(2, {0, 10, 8, 1});
    PreBattle();
    const auto allies = Allies();
    const auto enemies = Enemies();
    castle->listAllyfighted = {allies[1]};
    castle->listEnemyfighted = {enemies[0]};
    castle->listIdx4fightingAlly = {allies[0]};
    castle->listIdx4fightingEnemy = {enemies[1]};
    enemies[1]->power = 0.0f;  // a reserve trooper without power adds nothing to the enemies' damage
    castle->Fight(0.25f);
    EXPECT_FLOAT_EQ(allies[1]->blood, 12.0f - 0.25f * (8.0f - 1.0f) * 0.2f);
}

// The hero is the only ally. When both sides reach zero in one step he stays in the crowd with no
// hit points left, and the empty enemy side decides the battle as a win.
TEST_F(BattleControllerTest, AlliesAndEnemiesFallingTogetherLeaveTheLastAllyAndWin) {
    Troopers(1, {0, 10, 8, 1});
    PreBattle();
    const auto hero = Allies()[0];
    const auto enemy = Enemies()[0];
    hero->blood = 0.001f;
    enemy->blood = 0.001f;
    castle->totalPowerAllies = castle->GetAllyCrowdDPS();
    castle->totalPowerEnemies = castle->GetEnemyCrowdDPS();
    castle->listAllyfighted = {hero};
    castle->listEnemyfighted = {enemy};
    // With both reserves empty no refill can replace the fallen, so the step really ends with the
    // last fighters.
    castle->listIdx4fightingAlly.clear();
    castle->listIdx4fightingEnemy.clear();
    master->gameStates = GAME_STATES::ENDGAME;
    castle->Fight(0.5f);
    EXPECT_TRUE(Enemies().empty());
    ASSERT_EQ(Allies().size(), 1u);
    EXPECT_LE(hero->blood, 0.0f);
    EXPECT_TRUE(castle->CheckEnding());
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 3);
}

TEST_F(BattleControllerTest, AnEmptyArmyIsWonAtTheFirstFightingFrame) {
    Army({});
    PreBattle();
    EXPECT_TRUE(log.Contains("checkplay: etp=0, etb=0, eta=0"));
    // The per-fighter line needs a first enemy to describe, so an empty army must skip it while
    // still logging zero totals.
    EXPECT_FALSE(log.Contains("checkplay: epower="));
    BattleStart();
    StepFrames(67);  // 2.1 s of aiming end in frame 68, whose timed sequences start the duel
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::DEPLOYMENT_STARTED);
    StepFrames(1);
    EXPECT_EQ(master->endgameStates, ENDGAME_STATES::FIGHTING);
    EXPECT_EQ(master->gameStates, GAME_STATES::ENDGAME);
    // The state change to FIGHTING and the ending test fall on different frames: the win is found
    // one frame after the duel opens.
    StepFrames(1);
    EXPECT_EQ(master->gameStates, GAME_STATES::MENU);
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 3);
}

// Level 6 normally scales the display from the boss's hit points. With no enemy there is nothing
// to derive the factor from, and preparation has to pass over that step.
TEST_F(BattleControllerTest, ARemoteArmyOfABossLevelWithoutABossScalesNothing) {
    PlayerPrefsUtil::Level.Set(6);
    Army({});
    PreBattle();
    EXPECT_FALSE(log.Contains("edit blood display"));
    EXPECT_TRUE(Enemies().empty());
}

// The drawn 1.35 gives 135 shown hit points, so k = 300 / 135 ≈ 2.22. Boss power goes from 90 to
// 40.5, a soldier's hit points from 12 to 5.4 and the hero's power from 20 to 9. Dividing power,
// armor and hit points alike keeps power minus armor in proportion to the hit points.
TEST_F(BattleControllerTest, BossDisplayScaleOnLevelSixDividesBothSidesByOneFactor) {
    PlayerPrefsUtil::Level.Set(6);
    AllyStats(12, 10, 1);
    Soldiers(1);
    Army({{1, 300, 90, 3}});
    PlaceBoss();
    StepFrames(1);              // the boss is first active (its bar is made) long before the crowd arrives
    Script({}, {0.0f, 1.35f});  // the boss entry's spawner draw, then the display factor
    PreBattle();
    const float k = 300.0f / 135.0f;
    const auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_FLOAT_EQ(enemies[0]->blood, 135.0f);
    // originBlood must be scaled with blood, because the boss bar takes its maximum from it.
    EXPECT_FLOAT_EQ(enemies[0]->originBlood, 135.0f);
    EXPECT_FLOAT_EQ(enemies[0]->power, 90.0f / k);
    EXPECT_FLOAT_EQ(enemies[0]->armor, 3.0f / k);
    const auto allies = Allies();
    EXPECT_FLOAT_EQ(allies[1]->blood, 12.0f / k);
    EXPECT_FLOAT_EQ(allies[1]->originBlood, 12.0f / k);
    EXPECT_FLOAT_EQ(allies[0]->power, 20.0f / k);
    EXPECT_TRUE(log.Contains("checkplay: edit blood display k="));
    EXPECT_TRUE(log.Contains("checkplay: after edit etp="));
    // The scaled values go back into the saved army, so that a retry shows the same scale.
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, 135.0f);
    EXPECT_FLOAT_EQ(builder->alliesInfo->blood, 15.0f / k);
    // The boss bar shows the scaled hit points.
    ASSERT_TRUE(castle->hpBoss);
    EXPECT_FLOAT_EQ(castle->hpBoss->maxHealth, 135.0f);
    EXPECT_TRUE(castle->hpBoss->hpBar->activeSelf());
}

// The cases run in one scene: level 8 is too early, a retry at level 10 is left alone, and a first
// try at level 10 is rebalanced. The allies are far stronger than two 10/10 troopers, so
// rebalancing shows as raised enemy hit points.
TEST_F(BattleControllerTest, RebalancingRunsOnlyOnLaterFirstTries) {
    AllyStats(20, 20, 2);
    Soldiers(2);
    for (const auto& [level, secondPlay, changes] :
         std::vector<std::tuple<int, int, bool>>{{8, 0, false}, {10, 1, false}, {10, 0, true}}) {
        PlayerPrefsUtil::Level.Set(level);
        PlayerPrefsUtil::IsSecondPlay.Set(secondPlay);
        // Each pass needs a fresh enemy side. The crowd is emptied here, and at the end of the
        // pass the troopers return to the pool and the log is cleared, since Contains would still
        // find an earlier pass's line.
        castle->enemyCrowd.clear();
        Troopers(2, {0, 10, 10, 1});
        PreBattle();
        EXPECT_EQ(Enemies().back()->blood > 10.0f, changes) << "level " << level << " retry " << secondPlay;
        EXPECT_EQ(log.Contains("checkplay: after etp="), changes);
        enemyPool->desSpawnAllUse();
        log.Clear();
    }
}

// The event name carries the level padded to three digits. It must be built before the level
// preference moves from 7 to 8, or the win would be reported for a level not yet played.
TEST_F(BattleControllerTest, WinningReportsTheLevelJustPlayedBeforeAdvancingIt) {
    PlayerPrefsUtil::Level.Set(7);
    Army({});
    PreBattle();
    BattleStart();
    ASSERT_TRUE(RunToEnding());
    EXPECT_EQ(QueuedEvents().back(), "level_007_win");
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 8);
    EXPECT_EQ(PlayerPrefsUtil::IsSecondPlay.Get(), 0);
    EXPECT_TRUE(log.Contains("checkplay: totalTimeBattle="));
}

// The hero stands alone against three troopers of 500 hit points and power. The level stays, the
// retry flag is set, and the saved army becomes the survivors with the damage they took, so a
// retry does not start from full strength.
TEST_F(BattleControllerTest, LosingKeepsTheSurvivorsForTheRetry) {
    PlayerPrefsUtil::Level.Set(7);
    Troopers(3, {0, 500, 500, 1});
    PreBattle();
    BattleStart();
    ASSERT_TRUE(RunToEnding());
    EXPECT_EQ(QueuedEvents().back(), "level_007_lose");
    EXPECT_EQ(AnalyticCommonParam::battleLose.Get(), 1);
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 7);
    EXPECT_EQ(PlayerPrefsUtil::IsSecondPlay.Get(), 1);
    ASSERT_EQ(builder->ListEnemys.size(), Enemies().size());
    EXPECT_FLOAT_EQ(builder->ListEnemys[0]->blood, Enemies()[0]->blood);
    // Three untouched troopers would add up to 3 × 500 = 1500; a smaller sum proves that the
    // hero's damage was saved.
    EXPECT_LT(builder->ListEnemys[0]->blood + builder->ListEnemys[1]->blood + builder->ListEnemys[2]->blood,
              1500.0f);
    EXPECT_TRUE(crowd->AlliesCrowd.empty()) << testing::PrintToString(MemberNames());
}

// The hero sits at index 0 of six waiting allies. The first draw of 0 is raised to 1 with six
// waiting, the second with five, which leaves four. Now a draw of 0 stands and picks the hero.
TEST_F(BattleControllerTest, RefillKeepsTheHeroWaitingWhileFiveOrMoreWait) {
    PlayerPrefsUtil::Level.Set(12);  // a boss level of 10 or more: no engagement limit
    Soldiers(5);
    Troopers(1);
    PreBattle();
    castle->listIdx4fightingAlly = castle->allyCrowd;
    castle->listAllyfighted.clear();
    Script({0, 0});  // asks for index 0 each time: raised to 1 while five or more wait
    castle->RefillAlly(2);
    ASSERT_EQ(castle->listAllyfighted.size(), 2u);
    for (const auto& engaged : castle->listAllyfighted)
        EXPECT_FALSE(BattleController::IsHero(engaged.Get()));
    EXPECT_EQ(castle->listIdx4fightingAlly.size(), 4u);
    Script({0});
    castle->RefillAlly(1);
    EXPECT_TRUE(BattleController::IsHero(castle->listAllyfighted.back().Get()));
}

// Three troopers wait, so an ally joins while at most three are engaged, and the fourth is the
// last. Seven allies wait and six waves run, so the limit stops the refill and not an empty
// reserve.
TEST_F(BattleControllerTest, RefillOnANormalLevelEngagesOnlyWhileTheEnemyReserveLasts) {
    Soldiers(6);
    Troopers(3);
    PreBattle();
    castle->listIdx4fightingAlly = castle->allyCrowd;
    castle->listAllyfighted.clear();
    // One fighter per call, so the limit is tested again before each engagement.
    for (int wave = 0; wave < 6; ++wave)
        castle->RefillAlly(1);
    EXPECT_EQ(castle->listAllyfighted.size(), 4u);  // engaged 0…3 may each take one more
}

TEST_F(BattleControllerTest, RefillOnABossLevelBelowTenEngagesAtMostAThirdOfTheLevel) {
    PlayerPrefsUtil::Level.Set(6);
    Soldiers(6);
    Troopers(1);  // a small enemy reserve does not limit a boss level
    PreBattle();
    castle->listIdx4fightingAlly = castle->allyCrowd;
    castle->listAllyfighted.clear();
    // Eight waves exceed the seven waiting allies, so without the limit the whole reserve would be
    // engaged.
    for (int wave = 0; wave < 8; ++wave)
        castle->RefillAlly(1);
    EXPECT_EQ(castle->listAllyfighted.size(), 3u);  // engaged 0…2 (level 6 / 3) may each take one more
}

// An attack level and the number of enemies engaged once the refill stops adding more.
struct EnemyRefillCase {
    int atkLevel;
    std::size_t engaged;
};

class EnemyRefillTest : public BattleControllerTest, public testing::WithParamInterface<EnemyRefillCase> {};

// An enemy joins while the number engaged is at most the three waiting allies plus level / 10 in
// whole numbers. That ends at 4 for levels 1 and 9, at 5 for level 10 and at 6 for level 25, where
// 25 / 10 gives 2.
TEST_P(EnemyRefillTest, EngagesWhileTheAlliesReserveLastsPlusTheAttackBonus) {
    stats->playerATK.level = GetParam().atkLevel;
    Soldiers(2);
    // Ten troopers exceed the largest expected count, so the reserve never runs dry in these
    // cases.
    Troopers(10);
    PreBattle();
    castle->listIdx4fightingAlly = castle->allyCrowd;  // three allies wait, the hero first
    castle->listEnemyfighted.clear();
    for (int wave = 0; wave < 12; ++wave)
        castle->RefillEnemy(1);
    EXPECT_EQ(castle->listEnemyfighted.size(), GetParam().engaged);
}

// One more enemy for every ten levels of attack, from level 10 on.
INSTANTIATE_TEST_SUITE_P(AttackLevels, EnemyRefillTest,
                         testing::Values(EnemyRefillCase{1, 4}, EnemyRefillCase{9, 4}, EnemyRefillCase{10, 5},
                                         EnemyRefillCase{25, 6}));

// Points are laid from the front and handed out in reverse: of five allies, number 4 takes point 0
// and the hero, number 0, takes point 4.
TEST_F(BattleControllerTest, DeploymentSendsTheLastMemberToTheFrontAndTheHeroToTheBack) {
    Soldiers(4);
    Troopers(2);
    PreBattle();
    BattleStart();
    // 64 frames are 2 s, just short of the 2.1 s after which the duel starts, so the formation is
    // measured before the fight can disturb it.
    StepFrames(32 * 2);
    const std::vector<BaseEnemyObj*> allies = Allies();
    ASSERT_EQ(allies.size(), 5u);
    ASSERT_TRUE(BattleController::IsHero(allies[0]));
    const std::vector<glm::vec3> points = BattleFormation::Lay(
        castle->deployingAlliesAnchor->transform().position(), {0, 0, 1}, 5, castle->rowSizeAlly);
    for (std::size_t i = 0; i < allies.size(); ++i) {
        const glm::vec3 at = allies[i]->transform().position();
        const glm::vec3& point = points[allies.size() - 1 - i];
        EXPECT_NEAR(at.x, point.x, 1e-2f) << i;
        EXPECT_NEAR(at.z, point.z, 1e-2f) << i;
    }
}

TEST_F(BattleControllerTest, TheBossBarFollowsTheEngagedBossDuringTheDuelAndGoesWithIt) {
    Soldiers(6);
    // Strong allies against a boss of power 2 make the win certain, while his 120 hit points last
    // long enough to see the bar partly drained.
    AllyStats(50.0f, 40.0f, 1.0f);
    Army({{1, 120, 2, 1}});
    PlaceBoss();
    StepFrames(1);  // the boss is first active (its bar is made) before the crowd arrives
    PreBattle();
    BattleStart();
    BaseEnemyObj* boss = Enemies().front();
    // The cap of four seconds keeps a battle that never reaches the duel from hanging the test.
    for (int i = 0; i < 32 * 4 && master->endgameStates != ENDGAME_STATES::FIGHTING; ++i)
        StepFrames(1);
    StepFrames(32);  // the boss is engaged from the first wave
    ASSERT_TRUE(castle->hpBoss);
    ASSERT_TRUE(castle->hpBoss->hpBar);
    EXPECT_FLOAT_EQ(castle->hpBoss->maxHealth, boss->originBlood);
    EXPECT_FLOAT_EQ(castle->hpBoss->currentHealth, boss->blood);
    EXPECT_LT(castle->hpBoss->currentHealth, castle->hpBoss->maxHealth);
    ASSERT_TRUE(RunToEnding());
    EXPECT_TRUE(Enemies().empty());
    // The bar may be destroyed with the boss or merely hidden; both count as gone, so each handle
    // is checked before it is read.
    const BossHealthBar* bar = castle->hpBoss.Get();
    EXPECT_FALSE(bar && bar->hpBar && bar->hpBar->activeSelf()) << "the shown bar goes when the boss falls";
}

TEST_F(BattleControllerTest, SpawnBossStandsBeyondTheEnemiesAnchorFacingTheCrowd) {
    // The quarter turn makes the castle's own z axis point along world +x, so an offset applied in
    // the wrong space would land elsewhere.
    castle->transform().SetPositionAndRotation({100, 0, 50}, engine::EulerToQuat({0, 90, 0}));
    Army({{1, 80, 80, 1.5f}});
    castle->SpawnBoss(false, *builder->ListEnemys[0], {1, 0, 0}, 90.0f);
    const auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    const glm::vec3 at = enemies[0]->transform().position();
    EXPECT_NEAR(at.x, 140.0f, 1e-4f);  // anchor at castle z 30 (world x 130), then 10 along +x
    EXPECT_NEAR(at.z, 50.0f, 1e-4f);
    // The boss is placed along +x and looks along −x, back at the arriving crowd.
    const glm::vec3 forward = enemies[0]->transform().forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_EQ(enemies[0]->typeEnemy, 1);
    EXPECT_FLOAT_EQ(enemies[0]->blood, 80.0f);
    EXPECT_EQ(enemies[0]->transform().parent(), &castle->transform());
}

// In the special case the passed vector is ignored and differs from the expected result on
// purpose. Angles 0, 90 and −90 map to an axis, and 45 yields the zero vector. Without the special
// case the vector comes back unchanged and the angle plays no part.
TEST(BattleControllerBossDirection, SpecialCaseTakesTheDirectionFromTheAngle) {
    EXPECT_EQ(BattleController::BossDirection(true, {1, 0, 0}, 0.0f), glm::vec3(0, 0, 1));
    EXPECT_EQ(BattleController::BossDirection(true, {0, 0, 1}, 90.0f), glm::vec3(1, 0, 0));
    EXPECT_EQ(BattleController::BossDirection(true, {0, 0, 1}, -90.0f), glm::vec3(-1, 0, 0));
    EXPECT_EQ(BattleController::BossDirection(true, {0, 0, 1}, 45.0f), glm::vec3(0));
    EXPECT_EQ(BattleController::BossDirection(false, {-1, 0, 0}, 45.0f), glm::vec3(-1, 0, 0));
}

// Spawned troopers are children of the castle and would be destroyed with it. They have to be
// handed back to the pool first: alive, inactive and under the pool's transform again.
TEST_F(BattleControllerTest, DestroyingTheCastleReturnsItsTroopers) {
    Troopers(3);
    PreBattle();
    EXPECT_EQ(enemyPool->listUse.size(), 3u);
    // Collected beforehand, because the crowd is read through the castle that is about to go.
    const auto enemies = Enemies();
    engine::Destroy(&castle->gameObject());
    EXPECT_TRUE(enemyPool->listUse.empty());
    for (BaseEnemyObj* trooper : enemies) {
        EXPECT_TRUE(trooper->IsAlive());
        EXPECT_FALSE(trooper->gameObject().activeSelf());
        EXPECT_EQ(trooper->transform().parent(), &enemyPool->transform());
    }
}

// The crowd runs through both detectors and fights; the battle ends with the level won or lost.
class CastleBattlePlaythroughTest : public BattleControllerTest {
protected:
    // PreBattle and BattleStart are not called here: the crowd has to set them off by running
    // through the detectors. Moving each member back by 3 along z starts the run further from the
    // castle.
    void Run() {
        Soldiers(9);
        for (const auto& member : crowd->AlliesCrowd)
            member->transform().SetPosition(member->transform().position() + glm::vec3(0, 0, -3));
        master->gameStates = GAME_STATES::INGAME;
        finger->Press({540, 400});
        StepFrames(1);
    }
};

// Nine soldiers of power 15 and the hero's 20 make 155 against 6 × 8 = 48, so the win does not
// hang on unscripted draws.
TEST_F(CastleBattlePlaythroughTest, AStrongCrowdStormsTheCastle) {
    AllyStats(20, 15, 2);
    Troopers(6, {0, 10, 8, 1});
    Run();
    ASSERT_TRUE(RunToEnding());
    EXPECT_TRUE(castle->isPreBattle);
    EXPECT_TRUE(Enemies().empty());
    EXPECT_FALSE(Allies().empty());
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 3);
    // The panel opens after the storming and the interstitial wait, so the loop stops at the first
    // panel and gives up after 12 s.
    for (int i = 0; i < 32 * 12 && castle->endPanelsOpened() == 0; ++i)
        StepFrames(1);
    EXPECT_EQ(castle->endPanelsOpened(), 1);
    EXPECT_FALSE(castle->gate->activeSelf());
    EXPECT_TRUE(castle->winningEffect->activeSelf());
}

// The allies bring 20 + 9 × 2 = 38 power against 6 × 30 = 180, so the loss is as clear as the win
// above.
TEST_F(CastleBattlePlaythroughTest, AWeakCrowdLosesAndTheSurvivorsWait) {
    AllyStats(5, 2, 0);
    Troopers(6, {0, 40, 30, 2});
    Run();
    ASSERT_TRUE(RunToEnding());
    EXPECT_TRUE(Allies().empty());
    EXPECT_EQ(PlayerPrefsUtil::Level.Get(), 2);
    EXPECT_EQ(PlayerPrefsUtil::IsSecondPlay.Get(), 1);
    EXPECT_EQ(builder->ListEnemys.size(), Enemies().size());
    // Five seconds cover the enemies' dance that comes before the losing panel, and the count of 1
    // also shows that it did not open twice.
    StepFrames(32 * 5);
    EXPECT_EQ(castle->endPanelsOpened(), 1);
}

}  // namespace
