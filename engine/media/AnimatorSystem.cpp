/*
 * Hooks into the scene's animation phase and ticks each active animator with the frame time its
 * update mode selects, read from the scene's clock.
 */
#include "engine/media/AnimatorSystem.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Scene& scene)
    : scene(scene), hookId(scene.AddPhaseHook(FramePhase::Animation, [this] { Advance(); })) {}

AnimatorSystem::~AnimatorSystem() {
    // The hook's lambda captures this, so it has to be removed before the system is gone.
    scene.RemovePhaseHook(hookId);
}

void AnimatorSystem::Add(Animator& animator) {
    animators.Add(animator);
}

void AnimatorSystem::Remove(const Animator& animator) {
    animators.Remove(animator);
}

void AnimatorSystem::Advance() {
    const TimeState& clock = scene.time();
    // An animation event may create animators: they wait for the next frame.
    animators.ForEachActive([&clock](Animator& animator) {
        const bool unscaled = animator.updateMode == AnimatorUpdateMode::UnscaledTime;
        animator.Tick(unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
    });
}

}  // namespace engine
