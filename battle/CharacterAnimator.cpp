/*
 * Holds what the fighters' animators share: the name and id of a speed parameter, a cross-fade
 * that starts at a random point, and a lookup of the animator on the first child. The random start
 * keeps fighters that are given the same state from moving in step.
 */
#include "battle/CharacterAnimator.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

std::string_view AnimationSpeedMultiplierName(AnimationSpeedMultiplier name) {
    switch (name) {
        case AnimationSpeedMultiplier::Running_Straight_Multiplier:
            return "Running_Straight_Multiplier";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Running_Straight_Multiplier";
}

int AnimationSpeedMultiplierId(AnimationSpeedMultiplier name) {
    switch (name) {
        case AnimationSpeedMultiplier::Running_Straight_Multiplier: {
            // The static belongs to this case because it keeps the hash of a single name; one
            // shared between cases would keep the first name asked for.
            static const int id = engine::Animator::StringToHash(AnimationSpeedMultiplierName(name));
            return id;
        }
    }
    return engine::Animator::StringToHash(AnimationSpeedMultiplierName(name));
}

void CharacterAnimator::CrossFadeTo(engine::Animator* animator, std::string_view animationName,
                                    float maxOffset) const {
    if (!animator) {
        engine::Log::Debug("animator: " + gameObject().name() + " has no animation controller for \"" +
                           std::string(animationName) + "\"");
        return;
    }
    const float start = engine::Random::Range(0.0f, maxOffset);
    animator->CrossFade(animationName, kCrossFadeDuration, -1, start);
}

engine::Animator* CharacterAnimator::FindFirstChildAnimator() const {
    const engine::Transform* child = transform().GetChild(0);
    return child ? child->gameObject().GetComponent<engine::Animator>() : nullptr;
}
