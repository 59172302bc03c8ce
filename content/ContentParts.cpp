#include "content/ContentParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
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
    return animator;
}

}  // namespace content
