#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "battle/EndgameController.h"
#include "battle/EndgameDetector.h"
#include "battle/PoolEnemy.h"
#include "content/battle/BattleContent.h"
#include "core/PlayerPrefsUtil.h"
#include "core/WeaponInfo.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/util/Random.h"
#include "runner/LevelController.h"
#include "tests/battle/BattleEffectsFixture.h"

namespace testing_support {

// One army entry: kind, blood, power, armour (originBlood = blood).
struct Fighter {
    int typeEnemy = 0;
    float blood = 10.0f;
    float power = 10.0f;
    float armor = 1.0f;
};

// The effects scene of BattleEffectsTest (1/32 s) with what a castle battle meets: a level builder
// that lays nothing (its Start never runs, so tests set its army and ally stats), the scene's
// dispatcher and enemy pool, and one dressed castle at the origin facing +z. The hero exists after
// the first frame, which SetUp steps.
class BattleTest : public BattleEffectsTest {
protected:
    using PlayerPrefsUtil = kalvo::sdk::PlayerPrefsUtil;

    void SetUp() override {
        BattleEffectsTest::SetUp();
        content::battle::ConfigureBattleLayers();
        {
            engine::Scene::ConstructionScope scope(*scene);
            engine::GameObject* root = scene->CreateGameObject("LevelController");
            scene->CreateGameObject("Ground", &root->transform());
            root->AddComponent<BaseEnemyObj>();
            builder = root->AddComponent<LevelController>();
            builder->alliesController = crowd;
            builder->SetEnabled(false);
        }
        endgame = content::battle::CreateEndgameController(*scene);
        enemyPool = content::battle::CreateEnemyPool(*scene);
        castle = MakeCastle();
        endgame->battleController = castle;
        StepFrames(1);
    }

    void TearDown() override {
        engine::Random::Reset();
        BattleEffectsTest::TearDown();
    }

    // A dressed castle at the origin facing +z, under the builder (as the map laying places it).
    BattleController* MakeCastle() {
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* root = scene->CreateGameObject("Castle", &builder->transform());
        auto* battle = root->AddComponent<BattleController>();
        content::battle::DressCastle(*scene, *root);
        return battle;
    }

    // Sets the level's army.
    void Army(std::initializer_list<Fighter> fighters) {
        builder->ListEnemys.clear();
        for (const Fighter& f : fighters) {
            auto record = std::make_unique<BaseEnemyObj>();
            record->typeEnemy = f.typeEnemy;
            record->blood = f.blood;
            record->originBlood = f.blood;
            record->power = f.power;
            record->armor = f.armor;
            builder->ListEnemys.push_back(std::move(record));
        }
    }

    // `count` troopers of the same stats.
    void Troopers(int count, Fighter f = {}) {
        builder->ListEnemys.clear();
        for (int i = 0; i < count; ++i) {
            auto record = std::make_unique<BaseEnemyObj>();
            record->blood = record->originBlood = f.blood;
            record->power = f.power;
            record->armor = f.armor;
            builder->ListEnemys.push_back(std::move(record));
        }
    }

    void AllyStats(float blood, float power, float armor) {
        builder->alliesInfo->blood = blood;
        builder->alliesInfo->power = power;
        builder->alliesInfo->armor = armor;
    }

    // `count` soldiers joined behind the hero, in a row at z = −2, −3, …
    void Soldiers(int count) {
        for (int i = 0; i < count; ++i)
            Member({static_cast<float>(i % 5) - 2.0f, 0.0f, -2.0f - static_cast<float>(i / 5)},
                   "Soldier" + std::to_string(i));
    }

    // The boss as the map laying places it: the first army entry of kind 1, running along +z.
    void PlaceBoss() {
        for (const auto& record : builder->ListEnemys) {
            if (record->typeEnemy != 1) continue;
            castle->SpawnBoss(false, *record, {0, 0, 1}, 0.0f);
            break;
        }
    }

    // The dispatch of both detectors: first, then the second with the castle's allies' anchor. The
    // detectors are switched off as their own first contact would, so that the allies walking to
    // their formation through them do not call again.
    void PreBattle() {
        SwitchDetectorsOff();
        master->gameStates = GAME_STATES::INGAME;
        endgame->OnPreBattle();
    }
    void SwitchDetectorsOff() {
        for (auto* box : castle->gameObject().GetComponentsInChildren<engine::BoxCollider>(true))
            if (box->gameObject().GetComponent<EndgameDetector>()) box->SetEnabled(false);
    }
    void BattleStart() {
        engine::GameObject* anchor = castle->deployingAlliesAnchor.Get();
        endgame->OnBattleStart(anchor ? &anchor->transform() : nullptr);
    }

    // Steps until the ending test decides (game state MENU after FIGHTING); false at the limit.
    bool RunToEnding(int frameLimit = 4000) {
        for (int i = 0; i < frameLimit; ++i) {
            if (master->gameStates == GAME_STATES::MENU) return true;
            StepFrames(1);
        }
        return master->gameStates == GAME_STATES::MENU;
    }

    // Installs a scripted random stream for the engine's random.
    engine::ScriptedRandom& Script(std::initializer_list<int> ints = {},
                                   std::initializer_list<float> floats = {}) {
        auto source = std::make_unique<engine::ScriptedRandom>(ints, floats);
        engine::ScriptedRandom& ref = *source;
        engine::Random::Install(std::move(source));
        return ref;
    }

    [[nodiscard]] std::vector<BaseEnemyObj*> Allies() const {
        return BattleController::Live(castle->allyCrowd);
    }
    [[nodiscard]] std::vector<BaseEnemyObj*> Enemies() const {
        return BattleController::Live(castle->enemyCrowd);
    }

    LevelController* builder = nullptr;
    EndgameController* endgame = nullptr;
    PoolEnemy* enemyPool = nullptr;
    BattleController* castle = nullptr;
};

}  // namespace testing_support
