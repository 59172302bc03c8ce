// The scene objects of the runner level's dressing: scenery with its tile pool, light and camera rig.
#include <string>

#include "content/scenery/SceneryContent.h"
#include "core/GameMaster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/media/Camera.h"
#include "engine/media/CameraBrain.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/media/VirtualCamera.h"
#include "runner/AlliesController.h"
#include "runner/CameraController.h"
#include "runner/DirectionalLightController.h"
#include "runner/EnvironmentController.h"
#include "runner/EnvironmentPooling.h"
#include "runner/HalloweenEnvironmentActivator.h"

namespace content::scenery {

namespace {

// The light comes from above, slanted across the first straight.
constexpr glm::vec3 kLightRotation{50.0f, -30.0f, 0.0f};

// The activator sits on the root, which is left active, and not on the pumpkins it receives as
// `toggleElement`. Hiding the pumpkins therefore doesn't touch the object that carries the
// activator.
void AddSeasonalDecoration(engine::Scene& scene, engine::GameObject& parent) {
    engine::GameObject* root = scene.CreateGameObject("HalloweenDecoration", &parent.transform());
    engine::GameObject* pumpkins = scene.CreateGameObject("Pumpkins", &root->transform());
    pumpkins->AddComponent<engine::MeshFilter>()->SetMesh({"Pumpkins"});
    pumpkins->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::MaterialLibrary::Shared(kSubEnvironmentMaterial));
    // The pumpkins start hidden, and nothing in this function shows them again; the activator is
    // handed the reference for that.
    pumpkins->SetActive(false);
    auto* activator = root->AddComponent<HalloweenEnvironmentActivator>();
    activator->toggleElement = pumpkins;
}

// `camera` is the object the snow travels with; CreateCameraRig passes the virtual camera's
// object. The emitter is returned inactive, so the caller has to keep the pointer to be able to
// switch it on.
engine::GameObject* AddSnow(engine::Scene& scene, engine::GameObject& camera) {
    engine::GameObject* snow = scene.CreateGameObject("Snow", &camera.transform());
    // The offset is local to the parent, 8 units up and 12 along its z axis, so the emitter keeps
    // its place relative to the view as the parent moves.
    snow->transform().SetLocalPosition({0.0f, 8.0f, 12.0f});
    auto* particles = snow->AddComponent<engine::ParticleSystem>();
    particles->main.startColor = glm::vec4(1.0f);
    particles->main.startSpeed = 2.0f;
    particles->main.startSize = 0.15f;
    particles->emission.rateOverTime = 40.0f;
    snow->SetActive(false);
    return snow;
}

}  // namespace

// Registration comes first because the loop below loads the tile templates by path. The scope
// opens before the first object is created and lasts until the return, so the pool's prefab list
// is filled while it is still open.
EnvironmentController* CreateScenery(engine::Scene& scene, engine::Transform* parent) {
    RegisterSceneryTemplates();
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* root = scene.CreateGameObject("Environment", parent);
    auto* scenery = root->AddComponent<EnvironmentController>();
    engine::GameObject* poolObject = scene.CreateGameObject("EnvironmentPooling", &root->transform());
    auto* pool = poolObject->AddComponent<EnvironmentPooling>();
    // Prefabs are added in the order of `kTilePaths`, so index 2 in the pool is the template
    // registered for `kTilePaths[2]`.
    for (std::string_view path : kTilePaths)
        pool->environmentPrefabs.push_back(engine::TemplateRegistry::Load(path));
    AddSeasonalDecoration(scene, *root);
    return scenery;
}

DirectionalLightController* CreateSceneryLight(engine::Scene& scene, GameMaster& master,
                                               engine::Transform* parent) {
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* object = scene.CreateGameObject("Directional Light", parent);
    object->transform().SetEulerAngles(kLightRotation);
    auto* light = object->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->shadows = true;
    auto* controller = object->AddComponent<DirectionalLightController>();
    // The master gets the pointer as well as the caller; a second call would replace it with the
    // newer light's controller.
    master.directionalLightController = controller;
    return controller;
}

// `master.alliesController` is read once, in this function, so it has to be set before the rig is
// created for the camera controller to receive it.
CameraController* CreateCameraRig(engine::Scene& scene, GameMaster& master, engine::Transform* parent) {
    engine::Scene::ConstructionScope scope(scene);
    engine::GameObject* rig = scene.CreateGameObject("CameraRig", parent);
    auto* controller = rig->AddComponent<CameraController>();
    engine::GameObject* target = scene.CreateGameObject("CameraFollowTarget", &rig->transform());
    engine::GameObject* virtualObject = scene.CreateGameObject("CM vcam", &rig->transform());
    auto* virtualCamera = virtualObject->AddComponent<engine::VirtualCamera>();
    virtualCamera->follow = target;
    virtualCamera->binding = engine::CameraBinding::WorldSpace;
    // The starting offset is computed for a heading along +z by the controller's own function, so
    // the two share one definition of the camera's distance.
    virtualCamera->followOffset = CameraController::OffsetFor({0.0f, 0.0f, 1.0f});
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera", &rig->transform());
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<engine::CameraBrain>();
    controller->cinemachineVirtual = virtualCamera;
    controller->followingTarget = target;
    controller->alliesController = master.alliesController;
    // The snow hangs on the virtual camera's object, not on "Main Camera", and arrives here
    // hidden.
    controller->snowEffect = AddSnow(scene, *virtualObject);
    // Published last, when the fields above are filled, so whoever reaches the controller through
    // the master finds it wired.
    master.cameraController = controller;
    return controller;
}

}  // namespace content::scenery
