/*
 * These helpers build scene pieces for other content code: a placed child object, an animator
 * bound to a controller by name, and a controller made from a list of clip specs.
 * RegisterLoopingController fills the engine's clip and controller tables, and AddAnimator later
 * refers to a controller by that same name.
 */
#include "content/ContentParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/util/Log.h"

namespace content {

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          const glm::vec3& localPosition) {
    engine::GameObject* child = scene.CreateGameObject(std::move(name), &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

engine::Animator* AddAnimator(engine::GameObject& object, std::string_view controller, std::string_view who) {
    auto* animator = object.AddComponent<engine::Animator>();
    if (!animator->SetController(controller))
        engine::Log::Debug(std::string(who) + ": no animation controller " + std::string(controller));
    // The component stays on the object and is returned even when SetController failed.
    return animator;
}

void RegisterLoopingController(std::string_view name, std::string_view owner,
                               const std::vector<ClipSpec>& clips) {
    engine::AnimatorLayer layer;
    // Set whatever `clips` contains, so the list has to include a state named "Idle".
    layer.defaultState = "Idle";
    for (const ClipSpec& spec : clips) {
        engine::AnimationClip clip;
        clip.name = std::string(owner) + "/" + std::string(spec.state);
        clip.length = spec.length;
        clip.loop = true;
        clip.events = spec.events;
        // Not moved, because the state below still reads `clip.name`.
        engine::AnimationClipTable::Register(clip);
        engine::AnimatorState state;
        state.name = std::string(spec.state);
        state.clip = clip.name;
        layer.states.push_back(std::move(state));
    }
    engine::AnimatorController controller;
    controller.name = std::string(name);
    controller.layers.push_back(std::move(layer));
    engine::AnimatorControllerTable::Register(std::move(controller));
}

}  // namespace content
