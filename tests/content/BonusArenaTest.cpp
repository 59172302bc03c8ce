#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/AllyLevelBonus.h"
#include "battle/BonusLevelController.h"
#include "battle/BossLevelBonus.h"
#include "battle/EnemyLevelBonus.h"
#include "content/bonus/BonusContent.h"
#include "content/levels/LevelFamilies.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "runner/CoverExplosion.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace {

using kalvo::sdk::PlayerPrefsUtil;
using testing_support::BattleEffectsTest;

// The dressed arena of the game's content at the origin, its fighters' real templates, clips,
// hit boxes and bullets, on a bonus level that has started (the hero stands in front of the barrier).
class BonusArenaTest : public BattleEffectsTest {
protected:
    void SetUp() override {
        BattleEffectsTest::SetUp();
        content::LevelCatalogue catalogue;
        content::level_families::RegisterBonusMaps(catalogue);
        content::bonus::DressBonusArena();
        master->isBonusLevel = true;
        arena = engine::Instantiate(engine::TemplateRegistry::Load(content::bonus::kArenaPath),
                                    glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        controller = arena->GetComponent<BonusLevelController>();
        StepFrames(2);
        // The hero fires its own weapon at the enemies on its clips' events; these tests count the
        // hits of the shots they fire themselves.
        if (engine::GameObject* hero = controller->hero.Get())
            for (engine::Animator* animator : hero->GetComponentsInChildren<engine::Animator>(true))
                animator->SetEnabled(false);
    }

    // Where a tapped ally's slot `i` (0–13) lies in the grid.
    [[nodiscard]] glm::vec3 Slot(int i) const {
        const glm::vec3 origin = controller->allyPosition[0]->transform().position();
        return origin + glm::vec3(-2.0f * static_cast<float>(i % 5), 0.0f, -1.5f * static_cast<float>(i / 5));
    }

    engine::GameObject* Spawn(std::string_view path, const glm::vec3& at) {
        return engine::Instantiate(engine::TemplateRegistry::Load(path), at,
                                   engine::EulerToQuat({0.0f, -180.0f, 0.0f}));
    }

    static void Face(engine::GameObject& from, const engine::GameObject& to) {
        glm::vec3 d = to.transform().position() - from.transform().position();
        d.y = 0.0f;
        from.transform().SetRotation(glm::quatLookAt(glm::normalize(-d), {0, 1, 0}));
    }

    // Fires one shot of `shooter`'s model at `target` and steps until the bullet has had time to arrive.
    void Shoot(engine::GameObject& shooter, const engine::GameObject& target) {
        Face(shooter, target);
        shooter.transform().GetChild(0)->gameObject().SendMessage("PlayPistolFX");
        StepFrames(16);
    }

    engine::GameObject* arena = nullptr;
    BonusLevelController* controller = nullptr;
};

TEST_F(BonusArenaTest, AnEnemyDiesOnlyFromHitBoxBulletsAndPaysThirty) {
    engine::GameObject* enemy = Spawn(content::bonus::kEnemyPath, {0, 0, 5});
    engine::GameObject* ally = Spawn(content::bonus::kAllyPath, Slot(2));
    engine::Ref<engine::GameObject> ref(enemy);
    const int coins = stats->currentCoins;
    for (int shot = 0; shot < 9; ++shot)
        Shoot(*ally, *enemy);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_EQ(enemy->GetComponent<EnemyLevelBonus>()->damageCount, 9);
    Shoot(*ally, *enemy);
    EXPECT_EQ(ref.Get(), nullptr);
    StepFrames(32 * 4);  // the three coins fly to the counter
    EXPECT_EQ(stats->currentCoins, coins + 30);
}

// Every slot of the grid reaches every place where an enemy stops (the columns beyond the pits'
// edge fall on their way), and back.
TEST_F(BonusArenaTest, EverySlotAndStopPositionRegistersHits) {
    const float zoneZ = controller->attackZone->transform().position().z;
    std::vector<engine::GameObject*> allies;
    for (int i = 0; i < BonusLevelController::kMaxAllies; ++i)
        allies.push_back(Spawn(content::bonus::kAllyPath, Slot(i)));
    StepFrames(1);
    std::vector<engine::GameObject*> fighters = allies;
    ASSERT_TRUE(controller->hero);
    fighters.push_back(controller->hero.Get());
    for (int column = -4; column <= 4; column += 2) {
        for (int row = 0; row < 3; ++row) {
            engine::GameObject* enemy = Spawn(
                content::bonus::kEnemyPath, {static_cast<float>(column), 0, zoneZ + static_cast<float>(row)});
            auto* fighter = enemy->GetComponent<EnemyLevelBonus>();
            for (std::size_t i = 0; i < allies.size(); ++i) {
                Shoot(*allies[i], *enemy);
                EXPECT_EQ(fighter->damageCount, 1) << "slot " << i << " at " << column << "," << row;
                fighter->damageCount = 0;
                // The shot meets its target or an ally (or the hero) standing in its way.
                Shoot(*enemy, *allies[i]);
                int hits = 0;
                for (engine::GameObject* ally : fighters)
                    hits += std::exchange(ally->GetComponent<AllyLevelBonus>()->damageCount, 0);
                EXPECT_EQ(hits, 1) << "slot " << i << " at " << column << "," << row;
            }
            engine::Destroy(enemy);
        }
    }
}

class BonusBossGunTest : public BonusArenaTest, public testing::WithParamInterface<int> {};

TEST_P(BonusBossGunTest, EveryBossGunHitsTheGrid) {
    PlayerPrefsUtil::currentMemBossGun.Set(GetParam());
    controller->SpawnAlly();  // the waves start; the enemies are taken away at once
    for (int i = 1; i < BonusLevelController::kMaxAllies; ++i) {
        StepFrames(34);
        controller->SpawnAlly();
    }
    for (const auto& enemy : std::vector(controller->listAllEnemies))
        if (enemy) engine::Destroy(enemy.Get());
    controller->turnCount = 0;
    StepFrames(32 * 3);  // every ally stands at its slot
    const float stopZ = controller->anchorBossAttack->transform().position().z - 20.0f;
    engine::GameObject* boss = Spawn(content::bonus::kBossPath, {0, 0, stopZ});
    ASSERT_EQ(boss->GetComponent<BossLevelBonus>()->currentIndexGun, GetParam());
    StepFrames(2);
    boss->GetComponent<BossLevelBonus>()->PlayShootAnimation();
    StepFrames(32 * 6);
    int hits = 0;
    for (const auto& ally : controller->listAllies)
        if (ally && ally.Get() != controller->hero.Get())
            hits += ally->GetComponent<AllyLevelBonus>()->damageCount;
    hits += BonusLevelController::kMaxAllies - controller->allyCount;  // allies it has killed
    EXPECT_GT(hits, 0) << "gun " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Guns, BonusBossGunTest, testing::Values(1, 2, 3, 4, 5));

TEST_F(BonusArenaTest, OuterColumnsFallIntoTheDeadZoneWhileTheMiddleMarchesOn) {
    const float spawnZ = controller->enemySpawner->transform().position().z;
    engine::GameObject* outer = Spawn(content::bonus::kEnemyPath, {-6, 0, spawnZ});
    engine::GameObject* inner = Spawn(content::bonus::kEnemyPath, {-4, 0, spawnZ});
    for (engine::GameObject* enemy : {outer, inner}) {
        controller->listAllEnemies.push_back(enemy);
        engine::Tweens::MoveZ(enemy->transform(), 5.0f, 10.0f);
    }
    const int coins = stats->currentCoins;
    const engine::Ref<EnemyLevelBonus> falling(outer->GetComponent<EnemyLevelBonus>());
    for (int frame = 0; frame < 32 * 10 && falling && !falling->isDead; ++frame)
        StepFrames(1);
    ASSERT_TRUE(falling);
    EXPECT_TRUE(falling->isDead);
    EXPECT_LT(outer->transform().position().y, -1.0f);
    StepFrames(32 * 6);  // the march ends
    EXPECT_FALSE(inner->GetComponent<EnemyLevelBonus>()->isDead);
    EXPECT_NEAR(inner->transform().position().y, 0.0f, 0.05f);
    EXPECT_EQ(stats->currentCoins, coins + 5);
    EXPECT_EQ(controller->tally.deadZone, 1);
}

TEST_F(BonusArenaTest, TheSpawnButtonsCoolDownImageFillsAndEmpties) {
    engine::GameObject* button = scene->CreateGameObject("btnSpawnAlly");
    ui->btnSpawnAlly = button;
    scene->CreateGameObject("Icon", &button->transform());
    auto* fill = scene->CreateGameObject("CoolDown", &button->transform())->AddComponent<engine::Image>();
    StepFrames(1);
    controller->SpawnAlly();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    StepFrames(16);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
    StepFrames(18);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_TRUE(controller->canSpawn);
}

}  // namespace
