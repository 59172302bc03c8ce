// The castles at the end of a normal map. The castle's origin is the end of the track; the approach
// runs along its +z axis. Each carries its castle battle and the points the battle uses.
#include <string>

#include "battle/BattleController.h"
#include "content/battle/BattleContent.h"
#include "content/levels/LevelFamilies.h"
#include "content/levels/ModuleParts.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace content::level_families {

namespace {

constexpr int kCastleCount = 5;

engine::GameObject* BuildCastle(engine::Scene& scene, const std::string& path, int index) {
    engine::GameObject* root = scene.CreateGameObject("Castle" + std::to_string(index));
    auto* battle = root->AddComponent<BattleController>();
    battle->pathRes = path;
    AddAnchor(scene, *root, "EndgameDetector_PreBattle", {0, 0, 2})
        ->SetTag(std::string(Utilities::ENDGAME_TRIGGER_COLLIDER_TAG));
    AddAnchor(scene, *root, "EndgameDetector_Battle", {0, 0, 12})
        ->SetTag(std::string(Utilities::BATTLE_TRIGGER_COLLIDER_TAG));
    AddAnchor(scene, *root, "DeployingAlliesAnchor", {0, 0, 16});
    AddAnchor(scene, *root, "DeployingEnemiesAnchor", {0, 0, 30});
    AddAnchor(scene, *root, "LeftSpawner", {-8, 0, 40});
    AddAnchor(scene, *root, "RightSpawner", {8, 0, 40});
    AddAnchor(scene, *root, "Gate", {0, 0, 48});
    AddAnchor(scene, *root, "Keep", {0, 0, 60});
    content::battle::DressCastle(scene, *root);
    return root;
}

}  // namespace

void RegisterCastles(LevelCatalogue& catalogue) {
    for (int i = 0; i < kCastleCount; ++i) {
        const std::string path = "Castles/Castle" + std::to_string(i);
        engine::TemplateRegistry::Register(
            path, [path, i](engine::Scene& scene) { return BuildCastle(scene, path, i); });
        catalogue.castles.push_back(path);
    }
}

}  // namespace content::level_families
