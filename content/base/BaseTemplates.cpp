// The base templates, tower models, effects, idle figures and cloud animations.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "base/DefendTower.h"
#include "base/HeroBuilding.h"
#include "base/MainBuilding.h"
#include "base/PlayerBuilding.h"
#include "base/TowerAttacker.h"
#include "base/WarriorBuilding.h"
#include "content/base/BaseContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace content::base {

namespace {

// A defence tower gun's seconds between volleys and its first volley's damage per shot.
constexpr float kGunFireRate = 1.0f;
constexpr int kGunDamage = 20;
constexpr const char* kCloudsController = "Clouds";
// The first entry doubles as the default state in RegisterClouds, so the idle state has to stay at
// index 0.
constexpr std::array<const char*, 3> kCloudStates{"CloudsTransitionIdle", "CloudsTransitionIn",
                                                  "CloudsTransitionOut"};
constexpr std::array<const char*, 4> kModelNames{"MainTower", "WarriorTower", "HeroTower", "DefendTower"};
constexpr std::array<int, 5> kModelLevels{1, 3, 5, 7, 9};

// The tower slots of every base, in type order: local position.
constexpr std::array<glm::vec3, 5> kSlots{{
    {0.0f, 0.0f, 12.0f},
    {-14.0f, 0.0f, 2.0f},
    {14.0f, 0.0f, 2.0f},
    {-9.0f, 0.0f, -10.0f},
    {9.0f, 0.0f, -10.0f},
}};

// Creates the object under the parent first and only then sets its position, so `local` is
// measured from the parent. Left out, it puts the child on the parent's own origin.
engine::GameObject* Child(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const glm::vec3& local = glm::vec3(0.0f)) {
    engine::GameObject* child = scene.CreateGameObject(name, &parent.transform());
    child->transform().SetLocalPosition(local);
    return child;
}

// A model of one tower level: a mesh, and for the main tower the flag with its mesh.
engine::Template::Factory Model(std::string name) {
    // The name is captured by value, because the factory runs long after Model has returned.
    return [name](engine::Scene& scene) {
        engine::GameObject* model = scene.CreateGameObject(name);
        model->AddComponent<engine::MeshRenderer>();
        // The search is for a part of the name, so "MainTower1" to "MainTower9" all get a flag,
        // while "HeroTower5" or "Level0" stays a bare mesh.
        if (name.find("MainTower") != std::string::npos) {
            engine::GameObject* flag = Child(scene, "Flag", *model, {0.0f, 9.0f, 0.0f});
            Child(scene, "FlagMesh", *flag)->AddComponent<engine::MeshRenderer>();
        }
        return model;
    };
}

// Makes the template directly instead of loading it from the registry, so nothing has to be
// registered first. The object it builds is empty and carries only the name: "SmokeFX" gives the
// path "Building/FX/SmokeFX".
engine::Template Effect(const std::string& name) {
    return engine::Template("Building/FX/" + name,
                            [name](engine::Scene& scene) { return scene.CreateGameObject(name); });
}

// Builds the parts that the towers share and returns the component, so that the caller can list it
// or, for a defence tower, pass it on to AddGun. `type` indexes kSlots without a check and must be
// 0 to 4.
template <class Kind>
Kind* AddTower(engine::Scene& scene, engine::GameObject& root, int type, const char* name) {
    engine::GameObject* slot = Child(scene, name, root, kSlots[static_cast<std::size_t>(type)]);
    auto* tower = slot->AddComponent<Kind>();
    tower->type = type;
    // Types 3 and 4 share one building name, the same as the entry in kModelNames. Only their slot
    // objects keep the separate names "DefendTower1" and "DefendTower2".
    tower->nameBuilding = type >= 3 ? "DefendTower" : name;
    tower->SmokeFX = Effect("SmokeFX");
    tower->coinBurstFX = Effect("CoinBurstFX");
    tower->explosionFX = Effect("ExplosionFX");
    tower->buildingConstructionFX = Effect("BuildingConstructionFX");
    engine::GameObject* picker = Child(scene, "Picker", *slot);
    picker->SetLayer(kBuildingLayer);
    auto* box = picker->AddComponent<engine::BoxCollider>();
    box->size = {7.0f, 10.0f, 7.0f};
    // The centre is half the height of 10, so the box stands on the slot's ground and reaches from
    // y 0 to y 10.
    box->center = {0.0f, 5.0f, 0.0f};
    box->isTrigger = true;
    return tower;
}

// A defence tower's gun: two fire points high on the tower.
DefendTower* AddGun(engine::Scene& scene, DefendTower& tower) {
    engine::GameObject* gun = Child(scene, "TowerAttacker", tower.gameObject(), {0.0f, 8.0f, 0.0f});
    auto* attacker = gun->AddComponent<TowerAttacker>();
    attacker->fireRate = kGunFireRate;
    attacker->damage = kGunDamage;
    // The path is looked up when a world is built, not when its factory is registered.
    // RegisterBaseTemplates can therefore register the worlds before the conquest templates that
    // supply the ammunition.
    attacker->animutionPrefab = engine::TemplateRegistry::Load(kTowerAmmunitionPath);
    // The points sit 2 apart and 1 towards -z, the side the attackers come from. For the tower at
    // (-9, 0, -10) the first point ends up at (-10, 8, -11) in the world root's space.
    attacker->firePoint = {Child(scene, "FirePoint0", *gun, {-1.0f, 0.0f, -1.0f}),
                           Child(scene, "FirePoint1", *gun, {1.0f, 0.0f, -1.0f})};
    return &tower;
}

engine::GameObject* BuildWorld(engine::Scene& scene, int world) {
    engine::GameObject* root = scene.CreateGameObject("World" + std::to_string(world));
    auto* base = root->AddComponent<PlayerBuilding>();
    // The list is in type order, so a tower's index equals its `type`. A braced list is evaluated
    // from left to right, so the slots are also created in that order.
    base->listBuilding = {
        AddTower<MainBuilding>(scene, *root, 0, "MainTower"),
        AddTower<WarriorBuilding>(scene, *root, 1, "WarriorTower"),
        AddTower<HeroBuilding>(scene, *root, 2, "HeroTower"),
        AddGun(scene, *AddTower<DefendTower>(scene, *root, 3, "DefendTower1")),
        AddGun(scene, *AddTower<DefendTower>(scene, *root, 4, "DefendTower2")),
    };
    base->allyDefDeploy = Child(scene, "allyDefDeploy", *root, {-14.0f, 0.0f, -22.0f});
    base->allyAtkDeploy = Child(scene, "allyAtkDeploy", *root, {14.0f, 0.0f, -22.0f});
    base->heroDeploy = Child(scene, "heroDeploy", *root, {0.0f, 0.0f, -4.0f});
    // The conquest battle's anchors: where each side stands and runs to, and the win walk's end.
    Child(scene, "SpawnPointAlly", *root, {0.0f, 0.0f, -70.0f});
    // The attackers run 25 units, from z -70 to -45, and the defenders 10 units, from -15 to -25,
    // which leaves 20 units between the two fronts.
    Child(scene, "MovePointAlly", *root, {0.0f, 0.0f, -45.0f});
    Child(scene, "SpawnPointEnemy", *root, {0.0f, 0.0f, -15.0f});
    Child(scene, "MovePointEnemy", *root, {0.0f, 0.0f, -25.0f});
    engine::GameObject* endPath = Child(scene, "EndPath", *root);
    Child(scene, "End0", *endPath, {0.0f, 0.0f, -12.0f});
    return root;
}

// Both RegisterBaseTemplates and AddMenuClouds call this. The lookup turns every call after the
// first into a no-op.
void RegisterClouds() {
    if (engine::AnimatorControllerTable::Find(kCloudsController)) return;
    engine::AnimatorLayer layer;
    for (const char* state : kCloudStates) {
        engine::AnimationClip clip;
        // The state below refers to its clip by this name, for example
        // "Clouds/CloudsTransitionIn", so the clip's name and the state's must stay equal.
        clip.name = std::string(kCloudsController) + "/" + state;
        clip.length = 1.0f;
        engine::AnimationClipTable::Register(clip);
        layer.states.push_back({state, clip.name, 1.0f, {}, std::nullopt});
    }
    layer.defaultState = kCloudStates[0];
    engine::AnimatorController controller;
    controller.name = kCloudsController;
    controller.layers.push_back(std::move(layer));
    engine::AnimatorControllerTable::Register(std::move(controller));
}

}  // namespace

void RegisterBaseTemplates() {
    engine::Layers::SetName(kBuildingLayer, std::string(kBuildingLayerName));
    // Covers all 32 layers, the building layer itself included, so the pickers' trigger boxes
    // collide with nothing.
    for (int other = 0; other < 32; ++other)
        engine::Physics::IgnoreLayerCollision(kBuildingLayer, other, true);
    RegisterClouds();
    RegisterPanelTemplates();
    for (int world = 1; world <= 3; ++world)
        engine::TemplateRegistry::Register(
            "Building/World" + std::to_string(world),
            [world](engine::Scene& scene) { return BuildWorld(scene, world); });
    // Four names times five levels give 20 templates, from "Building/MainTower1" to
    // "Building/DefendTower9". Even levels have no template of their own.
    for (const char* name : kModelNames)
        for (const int level : kModelLevels) {
            const std::string model = std::string(name) + std::to_string(level);
            engine::TemplateRegistry::Register("Building/" + model, Model(model));
        }
    engine::TemplateRegistry::Register(BuildingInfo::kLevel0Model, Model("Level0"));
    RegisterConquestTemplates();
    // Capturing the bare pointer is enough here, because string literals live as long as the
    // program.
    for (const char* figure : {"AllyChar", "HeroChar"})
        engine::TemplateRegistry::Register(std::string("Building/") + figure, [figure](engine::Scene& scene) {
            return scene.CreateGameObject(figure);
        });
}

void AddMenuClouds(engine::GameObject& clouds) {
    // The controller has to be in the table before SetController names it. Registering it here
    // lets the menu use the clouds without the base templates.
    RegisterClouds();
    clouds.AddComponent<engine::Animator>()->SetController(kCloudsController);
}

}  // namespace content::base
