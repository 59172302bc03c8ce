/*
 * Fills one shared catalogue of template paths and builds a scene's level builder from it.
 * Registration empties the catalogue, then lets each level family register its factories and add
 * its paths. The builder setup registers first, then builds one copy of each map and castle
 * template under an inactive holder and hands their components to the LevelController's lists. The
 * final bonus and the pickups are passed on as templates instead. A template that builds nothing
 * leaves a null entry.
 */
#include <string>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "content/levels/LevelContent.h"
#include "content/levels/LevelFamilies.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/util/Log.h"
#include "runner/LevelController.h"

namespace content {

namespace {

// One object for the whole program, created on first use. Registering again assigns into it, so a
// reference handed out earlier stays valid but shows the new contents.
LevelCatalogue& MutableCatalogue() {
    static LevelCatalogue catalogue;
    return catalogue;
}

bool& Registered() {
    static bool registered = false;
    return registered;
}

// One inactive copy of the template at `path` under `holder`: the builder reads its fields, and
// being inactive it never wakes, updates or shows.
engine::GameObject* Prototype(engine::Scene& scene, engine::GameObject& holder, const std::string& path) {
    const engine::Template source = engine::TemplateRegistry::Load(path);
    engine::GameObject* copy = source.Build(scene);
    if (!copy) {
        engine::Log::Debug("checkplay: level template " + path + " builds nothing");
        return nullptr;
    }
    copy->transform().SetParent(&holder.transform(), false);
    return copy;
}

LevelController::ModuleRef ModulePrototype(engine::Scene& scene, engine::GameObject& holder,
                                           const std::string& path) {
    engine::GameObject* copy = Prototype(scene, holder, path);
    return copy ? copy->GetComponent<ItemMapModel>() : nullptr;
}

// Keeps one entry per path, null ones included, so that list indexes match the catalogue's. The
// turn pairs (0 and 1, 2 and 3) would shift if a failed entry were dropped.
LevelController::ModuleList ModulePrototypes(engine::Scene& scene, engine::GameObject& holder,
                                             const std::vector<std::string>& paths) {
    LevelController::ModuleList list;
    for (const std::string& path : paths)
        list.push_back(ModulePrototype(scene, holder, path));
    return list;
}

}  // namespace

void RegisterLevelTemplates() {
    LevelCatalogue& catalogue = MutableCatalogue();
    // The families append to the lists, so without this reset a second registration would list the
    // maps twice.
    catalogue = LevelCatalogue{};
    level_families::RegisterStartBox(catalogue);
    level_families::RegisterFixedMaps(catalogue);
    level_families::RegisterJumpModules(catalogue);
    level_families::RegisterPlainModules(catalogue);
    level_families::RegisterSpeedModules(catalogue);
    level_families::RegisterTurnModules(catalogue);
    level_families::RegisterCastles(catalogue);
    level_families::RegisterBonusMaps(catalogue);
    level_families::RegisterPickups(catalogue);
    Registered() = true;
}

const LevelCatalogue& LevelTemplatesCatalogue() {
    // The registry may have been cleared since (tests do): register again when it lost them.
    if (!Registered() || !engine::TemplateRegistry::Contains(MutableCatalogue().startBox))
        RegisterLevelTemplates();
    return MutableCatalogue();
}

LevelController* CreateLevelBuilder(engine::Scene& scene, engine::Transform* parent) {
    RegisterLevelTemplates();
    const LevelCatalogue& catalogue = MutableCatalogue();
    // Must open before the first object is created and last until the return: Awake then finds the
    // lists filled and the prototypes already under their inactive holder.
    engine::Scene::ConstructionScope scope(scene);

    engine::GameObject* holder = scene.CreateGameObject("LevelTemplates");
    holder->SetActive(false);

    engine::GameObject* root = scene.CreateGameObject("LevelController", parent);
    // Created before anything else under root, which makes it child 0.
    scene.CreateGameObject("Ground", &root->transform());
    root->AddComponent<BaseEnemyObj>();
    auto* builder = root->AddComponent<LevelController>();
    builder->prefabStart = ModulePrototype(scene, *holder, catalogue.startBox);
    builder->mapStart = ModulePrototypes(scene, *holder, catalogue.fixedMaps);
    builder->mapItemJump = ModulePrototypes(scene, *holder, catalogue.jumps);
    builder->mapItemModule = ModulePrototypes(scene, *holder, catalogue.modules);
    builder->mapItemSpeed = ModulePrototypes(scene, *holder, catalogue.speeds);
    builder->mapItemTurn = ModulePrototypes(scene, *holder, catalogue.turns);
    builder->mapItemBonus = ModulePrototypes(scene, *holder, catalogue.bonusMaps);
    // Castles need their own loop because their list holds the BattleController, not the
    // ItemMapModel that ModulePrototypes fetches.
    for (const std::string& path : catalogue.castles) {
        engine::GameObject* castle = Prototype(scene, *holder, path);
        builder->listCastle.emplace_back(castle ? castle->GetComponent<BattleController>() : nullptr);
    }
    builder->mapItemFinalBonus = engine::TemplateRegistry::Load(catalogue.finalBonus);
    builder->keyItemPrefab = engine::TemplateRegistry::Load(catalogue.keyItem);
    builder->giftItemPrefab = engine::TemplateRegistry::Load(catalogue.giftItem);
    builder->attackItemPrefab = engine::TemplateRegistry::Load(catalogue.swordItem);
    return builder;
}

}  // namespace content
