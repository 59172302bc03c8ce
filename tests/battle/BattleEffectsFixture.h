#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/BloodFXDelayer.h"
#include "battle/BulletController.h"
#include "battle/PoolingBullet.h"
#include "content/effects/EffectsContent.h"
#include "core/PlayerStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/media/Material.h"
#include "tests/support/CrowdFixture.h"

namespace testing_support {

// The crowd scene of CrowdTest on an exactly representable step (1/32 s), plus what the fighters'
// effects meet in the game: the blood limiter on the game-state object, the wallet, the diamond and
// coin counters and the content's bullet pools (filled at the first frame).
class BattleEffectsTest : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        scene->SetFixedStep(1.0f / 32.0f);
        engine::MaterialLibrary::Clear();
        delayer = master->gameObject().AddComponent<BloodFXDelayer>();
        {
            engine::Scene::ConstructionScope scope(*scene);
            stats = scene->CreateGameObject("PlayerStats")->AddComponent<PlayerStats>();
        }
        diamondCounter = scene->CreateGameObject("DiamondCounter");
        diamondCounter->transform().SetPosition({20.0f, 40.0f, 5.0f});
        master->posDiamonUI = diamondCounter;
        coinCounter = scene->CreateGameObject("CoinCounter");
        coinCounter->transform().SetPosition({-20.0f, 40.0f, 5.0f});
        master->posCoinUI = coinCounter;
        pool = content::effects::CreateBulletPool(*scene);
    }

    void TearDown() override {
        CrowdTest::TearDown();
        engine::Layers::Reset();
        engine::MaterialLibrary::Clear();
    }

    [[nodiscard]] static int EnemyBulletLayer() { return content::effects::kEnemyBulletLayer; }
    [[nodiscard]] static int AllyBulletLayer() { return content::effects::kAllyBulletLayer; }

    // Fires one bullet of pool `poolType` from `from` along `dir` with motion `gunType`.
    engine::GameObject* Fire(int poolType, const glm::vec3& from = {0, 1, 0},
                             const glm::vec3& dir = {0, 0, 1}, int gunType = 1,
                             int layer = content::effects::kAllyBulletLayer) {
        return pool->SpawnBullet(from, nullptr, layer, dir, gunType, poolType);
    }

    // How many entries of `list` read `bullet`.
    [[nodiscard]] static int CountOf(const BulletList& list, const engine::GameObject* bullet) {
        int count = 0;
        for (const auto& entry : list)
            if (entry.Get() == bullet) ++count;
        return count;
    }

    // Steps whole frames until `seconds` of scene time have passed since the scene started.
    void StepUntil(double seconds) {
        while (scene->time().time + 1e-9 < seconds)
            scene->Step();
    }

    BloodFXDelayer* delayer = nullptr;
    PlayerStats* stats = nullptr;
    engine::GameObject* diamondCounter = nullptr;
    engine::GameObject* coinCounter = nullptr;
    PoolingBullet* pool = nullptr;
};

}  // namespace testing_support
