// The tap-to-spawn arena laid in the game's scene: its endings, reports and teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/AlliesAnimationEventHandle.h"
#include "battle/AllyLevelBonus.h"
#include "battle/BonusLevelController.h"
#include "battle/EnemyColliderHandle.h"
#include "battle/EnemyLevelBonus.h"
#include "battle/HeroEquipment.h"
#include "content/bonus/BonusContent.h"
#include "content/scene/GameScene.h"
#include "content/scene/Panels.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PopupManager.h"
#include "core/UIController.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"
#include "runner/CoverExplosion.h"
#include "runner/LevelController.h"
#include "sdk/FIRhelper.h"
#include "sdk/MutilLanguage.h"
#include "tests/support/EngineFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;

// The game's scene on level 3 with the tap-to-spawn arena due: the first frame lays it, the screens
// start it by themselves, and once the splash screen and the launch's offer have gone a tap sends
// an ally.
class BonusArenaSceneTest : public testing_support::EngineTest {
protected:
    static constexpr int kArenaIndex = 3;  // after the three gold runs

    void SetUp() override {
        EngineTest::SetUp();
        scene->SetFixedStep(1.0f / 40.0f);
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        services = platform::Services::InstallSimulated();
        MutilLanguage::ResetInstance();
        kalvo::sdk::FIRhelper::ResetRunState();
        finger = &engine::ScriptedFinger::Install(*scene);
        PlayerPrefsUtil::Level.Set(3);
        PlayerPrefsUtil::memIdxbonusMap.Set(kArenaIndex);
        game = content::BuildGameScene(*scene);
        StepFrames(100);             // past the splash screen
        if (game.popups->current) {  // the remove-ads offer of the launch
            finger->TapElement(std::string(content::panels::kCloseButton));
            StepFrames(3);
        }
        controller = BonusLevelController::Instance;
    }

    void TearDown() override {
        EngineTest::TearDown();
        kalvo::sdk::FIRhelper::ResetRunState();
        MutilLanguage::ResetInstance();
        platform::Services::Reset();
        engine::Physics::ResetSettings();
        engine::Prefs::Install(nullptr);
    }

    // Sends one ally and waits until it stands at its slot.
    void SendAlly() {
        finger->TapElement("btnSpawnAlly");
        StepFrames(130);
    }

    void KillEveryAlly() {
        for (const auto& ally : std::vector(controller->listAllies)) {
            auto* fighter = ally->GetComponent<AllyLevelBonus>();
            fighter->damageCount = fighter->HitLimit();
        }
    }

    [[nodiscard]] int AnalyticsEvents(std::string_view name) const {
        int count = 0;
        for (const platform::JournalEntry& entry : services.journal->Calls("analytics"))
            if (entry.call == "logEvent" && entry.args.find(name) != std::string::npos) ++count;
        return count;
    }

    decltype(platform::Services::InstallSimulated()) services;
    engine::ScriptedFinger* finger = nullptr;
    content::GameScene game;
    BonusLevelController* controller = nullptr;
};

TEST_F(BonusArenaSceneTest, TheArenaStartsWithTheHeroAndTheSpawnButton) {
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(game.master->isBonusLevel);
    EXPECT_EQ(game.master->gameStates, GAME_STATES::INGAME);
    ASSERT_EQ(controller->listAllies.size(), 1u);
    EXPECT_EQ(controller->listAllies.front().Get(), controller->hero.Get());
    // The spawn button's child 1 is its cool-down image: full at the tap, empty a second later.
    engine::Transform* coolDown = game.ui->btnSpawnAlly->transform().GetChild(1);
    ASSERT_NE(coolDown, nullptr);
    auto* fill = coolDown->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(fill, nullptr);
    finger->TapElement("btnSpawnAlly");
    StepFrames(3);
    EXPECT_GT(fill->fillAmount(), 0.9f);
    StepFrames(127);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(controller->allyCount, 1);
    EXPECT_TRUE(controller->isStart);
    EXPECT_GE(controller->currentEnemy, 8);
}

TEST_F(BonusArenaSceneTest, ALossSendsNoBonusWinTurnsTheCoverOnAndOpensOnePanel) {
    auto* cover = controller->gameObject().GetComponentInChildren<CoverExplosion>(true);
    ASSERT_NE(cover, nullptr);
    auto* coverBox = cover->gameObject().GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(coverBox->enabled());
    SendAlly();
    KillEveryAlly();
    StepFrames(2);
    ASSERT_EQ(game.master->endgameStates, ENDGAME_STATES::FIGHTING);
    EXPECT_TRUE(coverBox->enabled());
    EXPECT_EQ(PlayerPrefsUtil::memIdxbonusMap.Get(), -2);
    EXPECT_FALSE(game.master->isBonusLevel);
    StepFrames(40 * 10);  // the loss scene, the ad that does not show, the panel, the clean-up
    EXPECT_TRUE(game.ui->winPanel->activeSelf());
    EXPECT_EQ(game.master->endgameStates, ENDGAME_STATES::PRE_BATTLE);
    EXPECT_TRUE(controller->listAllEnemies.empty() ||
                std::ranges::all_of(controller->listAllEnemies, [](const auto& e) { return !e; }));
    // A late report of the ad opens nothing more.
    game.master->endgameStates = ENDGAME_STATES::FIGHTING;
    BonusLevelController::OnLoseInterstitialDone(kalvo::sdk::AD_State::AD_SHOW_MISS_CB);
    BonusLevelController::OnLoseInterstitialDone(kalvo::sdk::AD_State::AD_CLOSE);
    EXPECT_EQ(game.master->endgameStates, ENDGAME_STATES::FIGHTING);
    StepFrames(40);
    EXPECT_EQ(AnalyticsEvents("_bonus_win"), 0);
}

TEST_F(BonusArenaSceneTest, TheHerosDeathAloneLosesNothingAndFreesNoSlot) {
    SendAlly();
    auto* heroFighter = controller->hero->GetComponent<AllyLevelBonus>();
    heroFighter->damageCount = AllyLevelBonus::kHeroHitLimit;
    StepFrames(2);
    EXPECT_EQ(controller->listAllies.size(), 1u);
    EXPECT_EQ(controller->allyCount, 1);
    EXPECT_TRUE(controller->posAllies.empty());
    EXPECT_NE(game.master->endgameStates, ENDGAME_STATES::FIGHTING);
}

TEST_F(BonusArenaSceneTest, TheHeroStartsEveryBonusLevelUnhurt) {
    controller->hero->GetComponent<AllyLevelBonus>()->damageCount = 150;  // left by an earlier arena
    engine::Destroy(&controller->gameObject());
    StepFrames(1);
    auto* again = engine::Instantiate(engine::TemplateRegistry::Load("BonusMaps/TapToSpawnArena"))
                      ->GetComponent<BonusLevelController>();
    StepFrames(2);
    ASSERT_EQ(BonusLevelController::Instance, again);
    EXPECT_EQ(again->hero->GetComponent<AllyLevelBonus>()->damageCount, 0);
}

TEST_F(BonusArenaSceneTest, TheLastDeathsOfBothSidesInOneFrameAreAWin) {
    SendAlly();
    while (controller->turnCount > 0)
        StepFrames(40);
    for (const auto& enemy : std::vector(controller->listAllEnemies))
        if (enemy) enemy->GetComponent<EnemyLevelBonus>()->Die();
    KillEveryAlly();
    StepFrames(2);
    ASSERT_EQ(game.master->endgameStates, ENDGAME_STATES::FIGHTING);
    StepFrames(40 * 9);
    EXPECT_TRUE(game.ui->winPanel->activeSelf());
    EXPECT_EQ(AnalyticsEvents("_bonus_win"), 1);
}

TEST_F(BonusArenaSceneTest, TearingTheArenaDownTakesEveryEnemyAndLeavesTheHero) {
    SendAlly();
    StepFrames(40 * 5);
    ASSERT_GT(controller->listAllEnemies.size(), controller->listEnemies.size());
    std::vector<engine::Ref<engine::GameObject>> enemies = controller->listAllEnemies;
    const engine::Ref<engine::GameObject> hero = controller->hero;
    engine::Destroy(&controller->gameObject());
    StepFrames(1);
    EXPECT_TRUE(std::ranges::all_of(enemies, [](const auto& e) { return !e; }));
    EXPECT_TRUE(hero);
}

// The hero stands in front of the grid, so the enemies' shots that miss the allies meet it before
// the catcher behind the grid.
TEST_F(BonusArenaSceneTest, AnEnemysShotReachesTheHero) {
    engine::GameObject* hero = controller->hero.Get();
    const glm::vec3 at = controller->attackZone->transform().position();
    engine::GameObject* enemy =
        engine::Instantiate(engine::TemplateRegistry::Load(content::bonus::kEnemyPath), at,
                            engine::EulerToQuat({0.0f, -180.0f, 0.0f}));
    StepFrames(2);
    glm::vec3 to = hero->transform().position() - at;
    to.y = 0.0f;
    enemy->transform().SetRotation(glm::quatLookAt(glm::normalize(-to), {0, 1, 0}));
    enemy->transform().GetChild(0)->gameObject().SendMessage("PlayPistolFX");
    StepFrames(20);
    EXPECT_EQ(hero->GetComponent<AllyLevelBonus>()->damageCount, 1);
}

// The hero fires the weapon in its hands on its clips' events; its shots count only where they meet
// an enemy's hit box, and the flamethrower's flame where it burns the enemy's body.
struct HeroWeaponCase {
    const char* weapon;
    bool hitsThroughHitBox;  // a bullet or beam (else the flame)
};

class BonusArenaHeroWeaponTest : public BonusArenaSceneTest,
                                 public testing::WithParamInterface<HeroWeaponCase> {
protected:
    void SetUp() override {
        BonusArenaSceneTest::SetUp();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->hero);
        controller->hero->GetComponentInChildren<HeroEquipment>()->EquipWeapon(GetParam().weapon, true);
    }

    // An enemy of the arena standing `z` from the attack zone's middle, enlisted as the target.
    EnemyLevelBonus* Target(float z) {
        const glm::vec3 at = controller->attackZone->transform().position() + glm::vec3(0.0f, 0.0f, z);
        engine::GameObject* enemy =
            engine::Instantiate(engine::TemplateRegistry::Load(content::bonus::kEnemyPath), at,
                                engine::EulerToQuat({0.0f, -180.0f, 0.0f}));
        controller->listAllEnemies.push_back(enemy);
        controller->listEnemies.push_back(enemy);
        return enemy->GetComponent<EnemyLevelBonus>();
    }

    // The hits the hero lands on `enemy` in three seconds (its hit limit once it has died of them);
    // the enemy is then taken away.
    int HitsOn(EnemyLevelBonus* enemy) {
        const engine::Ref<EnemyLevelBonus> ref(enemy);
        StepFrames(40 * 3);
        const int hits = ref ? ref->damageCount : EnemyLevelBonus::kEnemyHitLimit;
        if (ref) engine::Destroy(&ref->gameObject());
        controller->listEnemies.clear();
        StepFrames(1);
        return hits;
    }
};

TEST_P(BonusArenaHeroWeaponTest, TheHerosWeaponReachesEveryStopPlace) {
    for (float z : {-3.0f, 0.0f, 3.0f})
        EXPECT_GT(HitsOn(Target(z)), 0) << GetParam().weapon << " at " << z;
    // The laser's beam stays in the hero's hands however often it meets a hit box.
    auto* events = controller->hero->GetComponentInChildren<AlliesAnimationEventHandle>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->firePoint->transform().childCount(), 2);
}

TEST_P(BonusArenaHeroWeaponTest, BulletsCountOnlyOnHitBoxesAndTheFlameOnlyOnBodies) {
    EnemyLevelBonus* enemy = Target(0.0f);
    enemy->gameObject().GetComponentInChildren<EnemyColliderHandle>()->SetColliderEnabled(false);
    const int hits = HitsOn(enemy);
    if (GetParam().hitsThroughHitBox) {
        EXPECT_EQ(hits, 0) << GetParam().weapon;
    } else {
        EXPECT_GT(hits, 0) << "the flame burns the body";
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, BonusArenaHeroWeaponTest,
                         testing::Values(HeroWeaponCase{"AK47Classic", true}, HeroWeaponCase{"Laser", true},
                                         HeroWeaponCase{"FlameThrower", false}),
                         [](const auto& info) { return std::string(info.param.weapon); });

}  // namespace
