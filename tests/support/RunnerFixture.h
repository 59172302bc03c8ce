#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "engine/core/Template.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "runner/ItemMapModel.h"
#include "runner/LevelController.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// What a hand-made test module is.
struct ModuleOptions {
    Map_item_type type = Map_item_type::Module;
    float length = 25.0f;
    int hardlevel = 1;
    bool isUse4StartLevel = true;
    bool isOverBegin = false;
    bool isEmptyEnd = true;
    int posStart = 4;
    bool anchor = false;
    glm::vec3 from{0, 0, 1};
    glm::vec3 to{0, 0, 1};
};

// A fresh scene (step 1/40 s) with an in-memory preference store, the content's resource folder and
// helpers that make small level-module prototypes and a level builder configured by hand.
class RunnerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene->SetFixedStep(1.0f / 40.0f);
        engine::Prefs::Install(engine::Prefs::OpenInMemory());
        engine::Resources::SetRoot(CROWDRUN_RESOURCES_DIR);
        templates = scene->CreateGameObject("TestTemplates");
        templates->SetActive(false);
    }

    void TearDown() override {
        EngineTest::TearDown();
        engine::Prefs::Install(nullptr);
        engine::TemplateRegistry::Clear();
    }

    // Registers a module template at `path` and returns its inactive prototype. A turn gets the
    // absolute offsets of a 25-unit square piece: entry to pivot along `from`, pivot to exit along `to`.
    ItemMapModel* Module(const std::string& path, ModuleOptions options = {}) {
        engine::TemplateRegistry::Register(path, [path, options](engine::Scene& s) {
            engine::GameObject* root = s.CreateGameObject(path);
            auto* model = root->AddComponent<ItemMapModel>();
            model->type = options.type;
            model->length = options.length;
            model->hardlevel = options.hardlevel;
            model->isUse4StartLevel = options.isUse4StartLevel;
            model->isOverBegin = options.isOverBegin;
            model->isEmptyEnd = options.isEmptyEnd;
            model->posStart = options.posStart;
            model->pathRes = path;
            model->fromDirection = options.from;
            model->toDirection = options.to;
            if (options.type == Map_item_type::Turning) {
                model->inBoundToPivot = options.from * 12.5f;
                model->pivotToOutBound = options.to * 12.5f;
            }
            if (options.anchor) {
                engine::GameObject* anchor = s.CreateGameObject("ItemAnchor", &root->transform());
                anchor->transform().SetLocalPosition({0, 1, 0});
                model->itemAnchor = anchor;
            }
            return root;
        });
        return Prototype(path)->GetComponent<ItemMapModel>();
    }

    // Registers a castle template at `path` and returns its prototype's battle.
    BattleController* Castle(const std::string& path) {
        engine::TemplateRegistry::Register(path, [path](engine::Scene& s) {
            engine::GameObject* root = s.CreateGameObject(path);
            root->AddComponent<BattleController>()->pathRes = path;
            return root;
        });
        return Prototype(path)->GetComponent<BattleController>();
    }

    // An inactive copy of the template at `path`.
    engine::GameObject* Prototype(const std::string& path) {
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* copy = engine::TemplateRegistry::Load(path).Build(*scene);
        copy->transform().SetParent(&templates->transform(), false);
        return copy;
    }

    // A level builder with child 0 and its ally record, configured by `configure` before Awake.
    LevelController* Builder(const std::function<void(LevelController&)>& configure) {
        engine::Scene::ConstructionScope scope(*scene);
        engine::GameObject* root = scene->CreateGameObject("LevelController");
        scene->CreateGameObject("Ground", &root->transform());
        root->AddComponent<BaseEnemyObj>();
        auto* builder = root->AddComponent<LevelController>();
        configure(*builder);
        return builder;
    }

    // A small configuration that tests can reason about by hand:
    //   jumps   J0 (hard 1, 25), J1 (hard 2, 25), J2 (hard 3, 25, not early)
    //   modules M0 (hard 1, 25), M1 (hard 1, 37.5), M2 (hard 2, 50), M3 (hard 4, 50, not early)
    //   speeds  S0 (hard 1, 50); turns T0 +z→−x, T1 −x→+z, T2 +z→+x, T3 +x→+z
    //   filler "T/Start" (12.5), fixed maps F1 and F2, five castles, five bonus maps B0…B4.
    // End lists: hard 1 = J0 M0 M1 S0, hard 2 = J1 M2, hard 3 = J2, hard 4 = M3.
    LevelController* SmallBuilder() {
        start = Module("T/Start", {.type = Map_item_type::Module_empty2, .length = 12.5f});
        J0 = Module("T/J0", {.type = Map_item_type::Jumping});
        J1 = Module("T/J1", {.type = Map_item_type::Jumping, .hardlevel = 2});
        J2 = Module("T/J2", {.type = Map_item_type::Jumping, .hardlevel = 3, .isUse4StartLevel = false});
        M0 = Module("T/M0");
        M1 = Module("T/M1", {.length = 37.5f});
        M2 = Module("T/M2", {.length = 50.0f, .hardlevel = 2});
        M3 = Module("T/M3", {.length = 50.0f, .hardlevel = 4, .isUse4StartLevel = false});
        S0 = Module("T/S0", {.type = Map_item_type::Speed, .length = 50.0f});
        const glm::vec3 forward{0, 0, 1}, left{-1, 0, 0}, right{1, 0, 0};
        T[0] = Module("T/T0", {.type = Map_item_type::Turning, .from = forward, .to = left});
        T[1] = Module("T/T1", {.type = Map_item_type::Turning, .from = left, .to = forward});
        T[2] = Module("T/T2", {.type = Map_item_type::Turning, .from = forward, .to = right});
        T[3] = Module("T/T3", {.type = Map_item_type::Turning, .from = right, .to = forward});
        F[0] = Module("T/F1", {.length = 100.0f});
        F[1] = Module("T/F2", {.length = 100.0f});
        for (int i = 0; i < 5; ++i) {
            castles[i] = Castle("T/Castle" + std::to_string(i));
            bonus[i] = Module("T/B" + std::to_string(i), {.length = 100.0f});
        }
        return Builder([this](LevelController& b) {
            b.prefabStart = start;
            b.mapStart = {F[0], F[1]};
            b.mapItemJump = {J0, J1, J2};
            b.mapItemModule = {M0, M1, M2, M3};
            b.mapItemSpeed = {S0};
            b.mapItemTurn = {T[0], T[1], T[2], T[3]};
            for (int i = 0; i < 5; ++i) {
                b.listCastle.emplace_back(castles[i]);
                b.mapItemBonus.emplace_back(bonus[i]);
            }
        });
    }

    // The current map as the prototypes' template paths.
    static std::vector<std::string> Paths(const LevelController& builder) {
        std::vector<std::string> paths;
        for (const auto& entry : builder.listCurr)
            paths.push_back(entry ? entry->pathRes : "(none)");
        return paths;
    }

    engine::GameObject* templates = nullptr;
    ItemMapModel* start = nullptr;
    ItemMapModel *J0 = nullptr, *J1 = nullptr, *J2 = nullptr;
    ItemMapModel *M0 = nullptr, *M1 = nullptr, *M2 = nullptr, *M3 = nullptr;
    ItemMapModel* S0 = nullptr;
    ItemMapModel* T[4] = {};
    ItemMapModel* F[2] = {};
    BattleController* castles[5] = {};
    ItemMapModel* bonus[5] = {};
};

}  // namespace testing_support
