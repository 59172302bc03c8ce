// The hazards on the level modules: obstacles hung on the modules' obstacle anchors, the traps of a
// trap module wired to its floor button, coins on the bonus maps' coin rows, a few hazards of their
// own per module family, and the parts that make soldiers mortal and pickups live.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "battle/CharactersDeathFX.h"
#include "content/effects/EffectsContent.h"
#include "content/hazards/HazardParts.h"
#include "content/hazards/HazardsContent.h"
#include "content/levels/LevelContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/util/Log.h"
#include "runner/AllyCollidingHandler.h"
#include "runner/ItemMapModel.h"
#include "runner/ItemPickUp.h"
#include "runner/LevelController.h"
#include "runner/Obstacle11_SpikeWall_Stab.h"
#include "runner/Obstacle12_StabbingSpikes_Stab.h"
#include "runner/Obstacle_Trigger_Interface.h"
#include "runner/TriggerButton.h"

namespace content::hazards {

namespace {

using engine::GameObject;
using engine::Scene;

// Name of the child under which a module's own hazards hang (its presence marks a dressed module).
constexpr std::string_view kExtrasName = "Hazards";
// Coins per coin row, this far apart across the path.
constexpr int kCoinsPerRow = 3;
constexpr float kCoinSpacing = 3.0f;

// An obstacle anchor's kind: its name without a trailing "_<digits>".
std::string_view AnchorKind(std::string_view name) {
    const size_t cut = name.find_last_of('_');
    if (cut == std::string_view::npos || cut + 1 == name.size()) return name;
    for (size_t i = cut + 1; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return name;
    return name.substr(0, cut);
}

// The obstacle class each kind of obstacle anchor carries.
std::string_view ClassForAnchor(std::string_view kind) {
    struct Row {
        std::string_view kind;
        std::string_view className;
    };
    static constexpr Row rows[] = {
        {"Obstacle_Wall", "Obstacle1_MovingLongBox"},
        {"Obstacle_Saw", "Obstacle5_Saw_Horizontal_Movement"},
        {"Obstacle_Hammer", "Obstacle8_SlamHammer"},
        {"Obstacle_Log", "Obstacle16_RollingSpikeCylinder_Movement"},
        {"Obstacle_SpikePit", "Obstacle13_SpikePit"},
        {"Obstacle_PushBlock", "Obstacle11_SpikeWall_Stab"},
        {"Obstacle_Axe", "Obstacle9_Axe"},
        {"Obstacle_Laser", "MachineGunObstacle"},
        {"Obstacle_Crusher", "Obstacle2_MobileSphere"},
        {"Obstacle_FireJet", "Obstacle_SelfSpinner"},
    };
    for (const Row& row : rows)
        if (row.kind == kind) return row.className;
    return {};
}

// A module family's own hazards: template path and local position in the module.
struct Extra {
    std::string path;
    glm::vec3 at;
};

std::vector<Extra> ExtrasFor(std::string_view module) {
    const auto obstacle = [](std::string_view name, const glm::vec3& at) {
        return Extra{HazardPath(name), at};
    };
    const auto destroyable = [](const glm::vec3& at) {
        return Extra{std::string(kDestroyableObstaclePath), at};
    };
    // An enemy soldier far enough into its module that its duel trigger lies on the same module.
    const auto enemy = [](const glm::vec3& at) { return Extra{std::string(kTrackEnemyPath), at}; };
    if (module == "GapWide") return {obstacle("Obstacle3_ImmobileSphere", {4, 0, 12})};
    if (module == "DoubleGap") return {obstacle("Obstacle_XMovement", {3, 0, 18})};
    if (module == "SpikeGap") return {obstacle("Obstacle31_BearTrap", {-3, 0, 12})};
    if (module == "PillarHop") return {obstacle("Obstacle4_Springs_Bounce", {-7, 0, 18})};
    if (module == "TripleGap") return {obstacle("Obstacle15_SpikeBarrier_Spin", {0, 0, 30})};
    if (module == "SawGap") return {obstacle("Obstacle5_Saw_GoAround", {5, 0, 18})};
    if (module == "CrusherRun") return {obstacle("Obstacle_RollingBall", {0, 0, -28})};
    if (module == "Gauntlet") return {obstacle("Obstacle30_BoxingStuff", {6.5f, 0, 8})};
    // Duels.
    if (module == "SawLane") return {enemy({0, 0, 16})};
    if (module == "PushBlocks") return {enemy({0, 0, 22})};
    if (module == "LongLeap") return {obstacle("Obstacle1_MovingPanel", {-6, 0, 22}), enemy({2, 0, 29})};
    if (module == "BoostStraight")
        return {destroyable({-4, 0, 5}), destroyable({0, 0, 10}), destroyable({4, 0, 15})};
    if (module == "BoostSlalom")
        return {destroyable({-3, 0, 0}), destroyable({3, 0, 10}), obstacle("FragileObstacle", {0, 0, 25})};
    if (module == "BoostRamp")
        return {destroyable({0, 0, 0}), destroyable({-4, 0, 12}),
                obstacle("Obstacle19_DualRotatingPendulums", {0, 0, 25})};
    // Pieces of the fixed maps.
    if (module == "Wall") return {obstacle("FragileObstacle", {0, 0, 5})};
    // Past the piece's soldiers, who stand in two rows from its middle on.
    if (module == "Saws") return {obstacle("Obstacle5_Saw_Horizontal_Movement", {-4, 0, 8})};
    return {};
}

GameObject* Place(const std::string& path, GameObject& parent, const glm::vec3& offset = glm::vec3(0.0f)) {
    GameObject* copy = engine::Instantiate(engine::TemplateRegistry::Load(path), &parent.transform());
    if (!copy) {
        engine::Log::Debug("hazards: no template at " + path + " for " + parent.name());
        return nullptr;
    }
    copy->transform().SetLocalPosition(copy->transform().localPosition() + offset);
    return copy;
}

void DressObstacleAnchor(GameObject& anchor, std::string_view className) {
    GameObject* obstacle = Place(HazardPath(className), anchor);
    if (!obstacle) return;
    const bool rightSide = anchor.transform().localPosition().x > 0.0f;
    if (auto* wall = obstacle->GetComponent<Obstacle11_SpikeWall_Stab>()) {
        wall->leftSide = !rightSide;
        // A right wall's first move already takes it one stroke in, and it stabs a stroke further:
        // set out two strokes beyond its anchor, it stabs in to the anchor and draws back to the
        // fence, as the left wall does on its side.
        if (rightSide)
            obstacle->transform().SetLocalPosition(obstacle->transform().localPosition() +
                                                   glm::vec3(2.0f * wall->movementRange, 0, 0));
    }
    // A hammer on the right fence swings its head to the left.
    if (className == "Obstacle8_SlamHammer" && rightSide) obstacle->transform().SetEulerAngles({0, 180, 45});
}

// The trap module's traps, all fired by its floor button.
void DressTrapAnchor(GameObject& module, GameObject& anchor) {
    std::vector<GameObject*> traps = {
        Place(HazardPath("Obstacle12_StabbingSpikes_Stab"), anchor),
        Place(HazardPath("Obstacle5_Saw_ManualTrigger"), anchor, {5.5f, 0, 2}),
        Place(HazardPath("Obstacle22"), anchor, {-6.5f, 0, -2}),
        Place(HazardPath("Obstacle_Boxing"), anchor, {6.5f, 0, -2}),
        Place(HazardPath("Obstacle15_SpikeBarrier_Open"), anchor, {0, 0, 8}),
    };
    if (traps[0]) traps[0]->GetComponent<Obstacle12_StabbingSpikes_Stab>()->stabbing = false;
    engine::Transform* holder = module.transform().Find("TriggerButton");
    auto* button = holder ? holder->gameObject().GetComponent<TriggerButton>() : nullptr;
    if (!button) {
        engine::Log::Debug("hazards: " + module.name() + " has no floor button; its traps stay still");
        return;
    }
    button->usingScript = true;
    for (GameObject* trap : traps)
        if (trap) button->trapElements.emplace_back(trap->GetComponent<Obstacle_Trigger_Interface>());
}

void DressCoinRow(GameObject& row) {
    for (int i = 0; i < kCoinsPerRow; ++i) {
        const float x = (static_cast<float>(i) - (kCoinsPerRow - 1) / 2.0f) * kCoinSpacing;
        Place(std::string(kCoinItemPath), row, {x, 0, 0});
    }
}

void DressExtras(Scene& scene, GameObject& module) {
    const std::vector<Extra> extras = ExtrasFor(module.name());
    if (extras.empty()) return;
    GameObject* holder = parts::Child(scene, module, std::string(kExtrasName));
    for (const Extra& extra : extras)
        Place(extra.path, *holder, extra.at);
}

// Dresses one module or fixed-map piece, then the pieces below it.
void DressPiece(Scene& scene, GameObject& module) {
    if (module.transform().Find(kExtrasName)) return;
    const std::vector<engine::Transform*> children = module.transform().Children();
    for (engine::Transform* child : children) {
        GameObject& anchor = child->gameObject();
        if (child->childCount() > 0 && !anchor.GetComponent<ItemMapModel>()) continue;  // dressed already
        const std::string_view kind = AnchorKind(anchor.name());
        if (const std::string_view className = ClassForAnchor(kind); !className.empty()) {
            DressObstacleAnchor(anchor, className);
        } else if (kind == "Obstacle_Trap") {
            DressTrapAnchor(module, anchor);
        } else if (kind.starts_with("CoinRow")) {
            DressCoinRow(anchor);
        } else if (anchor.GetComponent<ItemMapModel>()) {
            DressPiece(scene, anchor);
        }
    }
    DressExtras(scene, module);
}

void Rewrap(const std::string& path, std::function<void(Scene&, GameObject&)> dress) {
    const engine::Template original = engine::TemplateRegistry::Load(path);
    if (!original) return;
    engine::TemplateRegistry::Register(path, [original, dress](Scene& scene) -> GameObject* {
        GameObject* copy = original.Build(scene);
        if (copy) dress(scene, *copy);
        return copy;
    });
}

}  // namespace

void EquipSoldier(Scene& scene, GameObject& root) {
    engine::Transform* hitBoxTransform = root.transform().Find("HitBox");
    if (!hitBoxTransform) {
        engine::Log::Debug("hazards: soldier " + root.name() + " has no hit box");
        return;
    }
    GameObject& hitBox = hitBoxTransform->gameObject();
    if (hitBox.GetComponent<AllyCollidingHandler>()) return;
    RegisterHazardTemplates();
    engine::Scene::ConstructionScope scope(scene);
    if (!root.GetComponent<CharactersDeathFX>()) effects::AddDeathFX(root);
    auto* handler = hitBox.AddComponent<AllyCollidingHandler>();
    handler->bloodFx = effects::AddBloodSplash(scene, hitBox);
    handler->destructionFXPrefab = engine::TemplateRegistry::Load(kDestructionFxPath);
}

void EquipPickup(Scene& scene, GameObject& root, int itemType) {
    if (root.GetComponent<ItemPickUp>()) return;
    engine::Scene::ConstructionScope scope(scene);
    parts::Sensor(root, {1.5f, 2, 1.5f}, {0, 1, 0});
    auto* pickup = root.AddComponent<ItemPickUp>();
    pickup->itemType = static_cast<ItemType>(itemType);
    pickup->glow = parts::Child(scene, root, "Glow");
    GameObject* effect = parts::Child(scene, root, "GrabEffect");
    effect->SetActive(false);
    pickup->key_GrabEffect = effect;
    if (engine::Transform* mesh = root.transform().Find("Mesh")) pickup->mesh = &mesh->gameObject();
}

void DressHazards(Scene& scene, GameObject& module) {
    ConfigureHazardLayers();
    RegisterHazardTemplates();
    engine::Scene::ConstructionScope scope(scene);
    DressPiece(scene, module);
}

void DressHazardTemplates() {
    ConfigureHazardLayers();
    RegisterHazardTemplates();
    const LevelCatalogue& catalogue = LevelTemplatesCatalogue();
    for (const auto* list : {&catalogue.fixedMaps, &catalogue.jumps, &catalogue.modules, &catalogue.speeds,
                             &catalogue.bonusMaps})
        for (const std::string& path : *list)
            Rewrap(path, DressHazards);
    const std::pair<const std::string*, ItemType> pickups[] = {{&catalogue.keyItem, ItemType::Key},
                                                               {&catalogue.giftItem, ItemType::Gift},
                                                               {&catalogue.swordItem, ItemType::Sword}};
    for (const auto& pickup : pickups) {
        const int type = static_cast<int>(pickup.second);
        Rewrap(*pickup.first, [type](Scene& scene, GameObject& root) { EquipPickup(scene, root, type); });
    }
}

void EquipBuilderPickups(LevelController& builder) {
    const LevelCatalogue& catalogue = LevelTemplatesCatalogue();
    builder.keyItemPrefab = engine::TemplateRegistry::Load(catalogue.keyItem);
    builder.giftItemPrefab = engine::TemplateRegistry::Load(catalogue.giftItem);
    builder.attackItemPrefab = engine::TemplateRegistry::Load(catalogue.swordItem);
}

}  // namespace content::hazards
