#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/Scene.h"
#include "engine/media/Animator.h"

namespace engine {

// Advances the scene's animators in frame phase 7 (after tweens, before LateUpdate), in the order
// they were created. Created on first use by `Scene::System<AnimatorSystem>()`.
class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene& scene);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // Adds an animator once (from its Awake); destroyed ones are dropped by Remove.
    void Add(Animator& animator);
    // Drops one (from its OnDestroy): its place reads null until the next pass.
    void Remove(const Animator& animator);

private:
    void Advance();

    Scene& scene;
    int hookId;
    ComponentList<Animator> animators;
};

}  // namespace engine
