// The crowd's layers, the hero and neutral-soldier templates, and the crowd's root.
#include <memory>
#include <string>

#include "battle/AlliesAnimationEventHandle.h"
#include "battle/BaseEnemyObj.h"
#include "battle/HeadHolderSlot.h"
#include "battle/HeroAnimator.h"
#include "battle/HeroEquipment.h"
#include "content/crowd/CrowdContent.h"
#include "content/effects/EffectsContent.h"
#include "content/fighters/FighterContent.h"
#include "content/hazards/HazardsContent.h"
#include "core/GameMaster.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"
#include "engine/media/Material.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/AlliesGatherer.h"
#include "runner/AlliesMovement.h"
#include "runner/AllyFightingHandler.h"
#include "runner/AllyJumping.h"
#include "runner/AllyStatus.h"
#include "runner/AllyTroopAnimator.h"
#include "runner/AllyTurningNavigator.h"

namespace content::crowd {

namespace {

constexpr int kAllyHitBoxLayer = 12;
constexpr std::string_view kAllyHitBoxLayerName = "Ally Hit Box";
// A soldier is one unit wide and two tall.
constexpr float kSoldierRadius = Utilities::NEUTRAL_ALLY_SIZE * 0.5f;
constexpr float kSoldierHeight = 2.0f;
// A gatherer reaches a member this far from the soldier's axis (beyond the member's own radius), so
// that soldiers standing two units apart join in a chain.
constexpr float kGathererRadius = 1.6f;
// Where a soldier's shots leave from, in the mesh's space.
constexpr glm::vec3 kMuzzleOffset{0.25f, 1.3f, 0.6f};
// The hero's hand (where the weapon is held) and head slot, in the mesh's space.
constexpr glm::vec3 kHandOffset{0.25f, 1.2f, 0.35f};
constexpr glm::vec3 kHeadOffset{0.0f, 1.85f, 0.0f};
// A laser beam reaches this far in front of the hero's aim point (across the bonus arena to the
// enemies' stop line).
constexpr float kLaserBeamLength = 22.0f;
constexpr float kLaserBeamWidth = 0.15f;

// Makes `layer` touch only the layers in `touching`.
void TouchOnly(int layer, std::initializer_list<int> touching) {
    for (int other = 0; other < 32; ++other)
        engine::Physics::IgnoreLayerCollision(layer, other, true);
    for (int other : touching)
        engine::Physics::IgnoreLayerCollision(layer, other, false);
}

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec3& localPosition = glm::vec3(0.0f)) {
    engine::GameObject* child = scene.CreateGameObject(std::move(name), &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

engine::CapsuleCollider* AddCapsuleTrigger(engine::GameObject& object, float radius, float height) {
    auto* capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    capsule->center = {0.0f, height * 0.5f, 0.0f};
    capsule->isTrigger = true;
    return capsule;
}

// The children every soldier has: standard collider (0), hit box (1) and mesh (2).
void AddSoldierBody(engine::Scene& scene, engine::GameObject& root, int standardLayer) {
    engine::GameObject* standard = Child(scene, root, "StandardCollider");
    standard->SetTag(std::string(Utilities::NEUTRAL_STANDARD_COLLIDER_TAG));
    standard->SetLayer(standardLayer);
    AddCapsuleTrigger(*standard, kSoldierRadius, kSoldierHeight);

    engine::GameObject* hitBox = Child(scene, root, "HitBox");
    hitBox->SetLayer(kAllyHitBoxLayer);
    AddCapsuleTrigger(*hitBox, kSoldierRadius * 0.8f, kSoldierHeight * 0.9f);

    engine::GameObject* mesh = Child(scene, root, std::string(Utilities::CHARACTER_MESH_NAME));
    mesh->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {"Soldier"};
    content::hazards::EquipSoldier(scene, root);
    // The castle battle reads and writes every fighter's combat record.
    root.AddComponent<BaseEnemyObj>();
}

void AddMemberParts(engine::GameObject& root) {
    root.AddComponent<AllyStatus>();
    root.AddComponent<AllyTurningNavigator>();
    root.AddComponent<AllyJumping>();
}

// Gives the mesh (child 2) the animation controller `controller` and, beside it, the receiver of its
// shooting events: an aim point in front of the chest whose first child is the pistol's muzzle flash.
engine::Animator* AddMeshAnimator(engine::Scene& scene, engine::GameObject& root,
                                  std::string_view controller) {
    engine::GameObject& mesh = root.transform().GetChild(2)->gameObject();
    auto* animator = mesh.AddComponent<engine::Animator>();
    if (!animator->SetController(controller))
        engine::Log::Debug("crowd content: no animation controller " + std::string(controller));
    engine::GameObject* aim = content::effects::AddMuzzlePoint(scene, mesh, "FirePoint", kMuzzleOffset);
    auto* events = mesh.AddComponent<AlliesAnimationEventHandle>();
    events->firePoint = aim;
    events->muzzleFX = &aim->transform().GetChild(0)->gameObject();
    return animator;
}

// A hidden laser beam under the hero's aim point: a thin trigger on the allies' bullet layer that
// reaches forward from the aim point.
void AddLaserBeam(engine::Scene& scene, engine::GameObject& aim, std::string name) {
    engine::GameObject* beam = Child(scene, aim, std::move(name));
    beam->SetLayer(content::effects::kAllyBulletLayer);
    auto* box = beam->AddComponent<engine::BoxCollider>();
    box->size = {kLaserBeamWidth, kLaserBeamWidth, kLaserBeamLength};
    box->center = {0.0f, 0.0f, kLaserBeamLength * 0.5f};
    box->isTrigger = true;
    beam->AddComponent<engine::MeshFilter>()->SetMesh({"LaserBeam"});
    beam->AddComponent<engine::MeshRenderer>();
    beam->SetActive(false);
}

// The hero's model: its animation controller and shooting events. The aim point's children 0 and 1
// are the two laser beams; the pistol's flash sits on a point of its own. The events' gun is the
// weapon that the hero's equipment puts in its hand.
engine::Animator* AddHeroModel(engine::Scene& scene, engine::GameObject& root) {
    engine::GameObject& mesh = root.transform().GetChild(2)->gameObject();
    auto* animator = mesh.AddComponent<engine::Animator>();
    if (!animator->SetController(content::fighters::kHeroController))
        engine::Log::Debug("crowd content: no animation controller for the hero");
    engine::GameObject* aim = Child(scene, mesh, "FirePoint", kMuzzleOffset);
    AddLaserBeam(scene, *aim, "LaserBeam");
    AddLaserBeam(scene, *aim, "LaserBeamWide");
    engine::GameObject* pistol = content::effects::AddMuzzlePoint(scene, mesh, "PistolPoint", kMuzzleOffset);
    auto* events = mesh.AddComponent<AlliesAnimationEventHandle>();
    events->firePoint = aim;
    events->muzzleFX = &pistol->transform().GetChild(0)->gameObject();
    events->bulletSniperPrefab = engine::TemplateRegistry::Load(content::effects::kSniperBulletPath);
    return animator;
}

// The hero's hand with its equipment (the content's weapon list) and the head slot beside it.
void AddHeroEquipment(engine::Scene& scene, engine::GameObject& root) {
    engine::GameObject& mesh = root.transform().GetChild(2)->gameObject();
    auto* head = Child(scene, mesh, "HeadHolder", kHeadOffset)->AddComponent<HeadHolderSlot>();
    auto* equipment = Child(scene, mesh, "Hand", kHandOffset)->AddComponent<HeroEquipment>();
    equipment->headEquip = head;
    equipment->listWeapons = content::fighters::HeroWeaponList();
}

engine::GameObject* BuildHero(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("Main Player");
    AddMemberParts(*root);
    AddSoldierBody(scene, *root, kAllyCharacterLayer);
    auto* animator = root->AddComponent<HeroAnimator>();
    // The controller sits on the mesh, not on the first child (the standard collider).
    animator->selfAnimator = AddHeroModel(scene, *root);
    animator->currentGun = std::string(content::fighters::Weapons().front().animationName);
    AddHeroEquipment(scene, *root);
    return root;
}

}  // namespace

void ConfigureCrowdLayers() {
    engine::Layers::SetName(kNeutralCharacterLayer, std::string(Utilities::NEUTRAL_CHARACTER_LAYER));
    engine::Layers::SetName(kAllyCharacterLayer, std::string(Utilities::ALLY_CHARACTER_LAYER));
    engine::Layers::SetName(kGathererLayer, std::string(kGathererLayerName));
    engine::Layers::SetName(kTrackTriggerLayer, std::string(kTrackTriggerLayerName));
    engine::Layers::SetName(kAllyHitBoxLayer, std::string(kAllyHitBoxLayerName));
    TouchOnly(kGathererLayer, {kAllyCharacterLayer});
    TouchOnly(kTrackTriggerLayer, {kAllyCharacterLayer});
    for (int layer : {kNeutralCharacterLayer, kAllyCharacterLayer, kAllyHitBoxLayer}) {
        engine::Physics::IgnoreLayerCollision(kAllyHitBoxLayer, layer, true);
        engine::Physics::IgnoreLayerCollision(kNeutralCharacterLayer, layer, true);
    }
    engine::Physics::IgnoreLayerCollision(kAllyCharacterLayer, kAllyCharacterLayer, true);
    // The crowd's own shots leave from inside the crowd and pass through it: nothing acts on them there.
    for (int layer : {kAllyCharacterLayer, kAllyHitBoxLayer})
        engine::Physics::IgnoreLayerCollision(content::effects::kAllyBulletLayer, layer, true);
}

void BuildNeutralSoldier(engine::Scene& scene, engine::GameObject& root) {
    root.SetTag(std::string(Utilities::NEUTRAL_CHAR_TAG));
    AddMemberParts(root);
    root.AddComponent<AllyTroopAnimator>();
    AddSoldierBody(scene, root, kNeutralCharacterLayer);
    AddMeshAnimator(scene, root, content::fighters::kMemberController);

    engine::GameObject* gathererObject = Child(scene, root, "Gatherer");
    gathererObject->SetLayer(kGathererLayer);
    auto* sphere = gathererObject->AddComponent<engine::SphereCollider>();
    sphere->radius = kGathererRadius;
    sphere->center = {0.0f, kSoldierHeight * 0.5f, 0.0f};
    sphere->isTrigger = true;
    auto* gatherer = gathererObject->AddComponent<AlliesGatherer>();
    gatherer->selfStandardCollider = &root.transform().GetChild(0)->gameObject();
}

void RegisterCrowdTemplates() {
    content::fighters::RegisterFighterAnimations();
    engine::TemplateRegistry::Register(std::string(kHeroPath), BuildHero);
    engine::TemplateRegistry::Register(std::string(kNeutralSoldierPath), [](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateGameObject("NeutralSoldier");
        BuildNeutralSoldier(scene, *root);
        return root;
    });
}

AlliesController* CreateCrowd(engine::Scene& scene, GameMaster& master, engine::Transform* parent) {
    ConfigureCrowdLayers();
    RegisterCrowdTemplates();
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* dead = scene.CreateGameObject("DeadChars", parent);
    engine::GameObject* root = scene.CreateGameObject("AlliesCrowd", parent);
    root->SetTag(std::string(Utilities::ALLIES_CROWD_TAG));
    auto* crowd = root->AddComponent<AlliesController>();
    crowd->gameMaster = &master;
    crowd->deadCharsContainer = dead;
    crowd->heroPrefab = engine::TemplateRegistry::Load(kHeroPath);
    crowd->allyMaterial = std::make_shared<engine::Material>("AllyMaterial");
    auto* movement = root->AddComponent<AlliesMovement>();
    root->AddComponent<AllyFightingHandler>();
    master.alliesController = crowd;
    master.alliesMovement = movement;
    return crowd;
}

}  // namespace content::crowd
