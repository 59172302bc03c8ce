// The enemy soldier that stands on the track and takes the first crowd member that reaches it into a
// duel.
#include <string>

#include "battle/EnemyTroopAnimator.h"
#include "content/effects/EffectsContent.h"
#include "content/fighters/FighterContent.h"
#include "content/hazards/HazardParts.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/Renderer.h"
#include "engine/util/Log.h"
#include "runner/GunFightDetector.h"

namespace content::hazards::parts {

using engine::GameObject;
using engine::Scene;

namespace {

// The duel trigger lies this far in front of the soldier and spans the path, so the crowd's front
// meets it wherever it runs; the member then walks up to 10 units before the soldier.
constexpr glm::vec3 kDetectorCenter{0.0f, 1.0f, 12.0f};
constexpr glm::vec3 kDetectorSize{14.0f, 2.0f, 2.0f};

}  // namespace

GameObject* BuildTrackEnemy(Scene& scene) {
    // Facing the arriving crowd: its forward (and the trigger in front of it) points down the path.
    GameObject* root = scene.CreateGameObject("EnemySoldier");
    root->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    GameObject* model = Child(scene, *root, std::string(Utilities::CHARACTER_MESH_NAME));
    model->AddComponent<engine::SkinnedMeshRenderer>()->sharedMesh = {"Trooper"};
    if (!engine::AnimatorControllerTable::Find(content::fighters::kTrooperController))
        content::fighters::RegisterFighterAnimations();
    auto* controller = model->AddComponent<engine::Animator>();
    if (!controller->SetController(content::fighters::kTrooperController))
        engine::Log::Debug("hazards: no animation controller " +
                           std::string(content::fighters::kTrooperController));
    content::effects::AddTrooperGunfire(scene, *model);
    root->AddComponent<EnemyTroopAnimator>()->selfAnimator = controller;
    content::effects::AddDeathFX(*root);

    GameObject* detector = Child(scene, *root, "GunFightDetector");
    Sensor(*detector, kDetectorSize, kDetectorCenter);
    detector->AddComponent<GunFightDetector>();
    return root;
}

}  // namespace content::hazards::parts
