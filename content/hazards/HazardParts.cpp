/*
 * Supplies the pieces hazard templates are assembled from: placed children, trigger boxes that
 * kill or sense, and a minimal animation controller. The two kinds of trigger differ in where they
 * sit: a deadly box gets a child of its own, while a sensor box goes straight onto the object
 * passed in and changes that object's layer.
 */
#include "content/hazards/HazardParts.h"

#include "content/hazards/HazardsContent.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"
#include "engine/physics/Collider.h"

namespace content::hazards::parts {

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec3& localPosition) {
    engine::GameObject* child = scene.CreateGameObject(std::move(name), &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

engine::GameObject* Deadly(engine::Scene& scene, engine::GameObject& parent, const glm::vec3& size,
                           const glm::vec3& center, std::string_view tag) {
    engine::GameObject* part = Child(scene, parent, "DeadlyPart");
    // An empty tag, the default argument, selects the standard obstacle collider tag.
    part->SetTag(std::string(tag.empty() ? Utilities::OBSTACLE_STANDARD_COLLIDER_TAG : tag));
    part->SetLayer(kObstacleLayer);
    auto* box = part->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = true;
    return part;
}

engine::BoxCollider* Sensor(engine::GameObject& object, const glm::vec3& size, const glm::vec3& center) {
    object.SetLayer(kHazardSensorLayer);
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = true;
    return box;
}

std::string_view OneStateController(std::string_view name, std::string_view state) {
    // The lookup lets several templates, or repeated builds of one, share a controller without
    // registering it twice.
    if (!engine::AnimatorControllerTable::Find(name)) {
        engine::AnimationClip clip;
        clip.name = std::string(name) + "/" + std::string(state);
        clip.length = 1.0f;
        engine::AnimationClipTable::Register(clip);
        engine::AnimatorLayer layer;
        // Both states play the same clip; starting in "Still" means the named state is entered
        // only when something asks for it.
        layer.states.push_back({"Still", clip.name, 1.0f, {}, std::nullopt});
        layer.states.push_back({std::string(state), clip.name, 1.0f, {}, std::nullopt});
        layer.defaultState = "Still";
        engine::AnimatorController controller;
        controller.name = std::string(name);
        controller.layers.push_back(std::move(layer));
        engine::AnimatorControllerTable::Register(std::move(controller));
    }
    // This is the caller's own view, valid only as long as the string behind it.
    return name;
}

}  // namespace content::hazards::parts
