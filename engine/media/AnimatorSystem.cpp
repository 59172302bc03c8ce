#include "engine/media/AnimatorSystem.h"

#include <algorithm>

namespace engine {

AnimatorSystem::AnimatorSystem(Scene& scene)
    : scene(scene), hookId(scene.AddPhaseHook(FramePhase::Animation, [this] { Advance(); })) {}

AnimatorSystem::~AnimatorSystem() {
    scene.RemovePhaseHook(hookId);
}

void AnimatorSystem::Add(Animator& animator) {
    animators.emplace_back(&animator);
}

void AnimatorSystem::Advance() {
    std::erase_if(animators, [](const Ref<Animator>& a) { return !a; });
    const TimeState& clock = scene.time();
    // By index and with the count taken first: an animation event may create animators.
    const size_t count = animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators[i].Get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        const bool unscaled = animator->updateMode == AnimatorUpdateMode::UnscaledTime;
        animator->Tick(unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
    }
}

}  // namespace engine
