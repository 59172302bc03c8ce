/*
 * Walks an object towards its target by a fixed step per frame, measured in x and y alone, and
 * tells the animator whether it walks. Start fills in the references left unset, and a missing
 * target counts as standing still.
 */
#include "battle/Character.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"

void Character::Start() {
    if (!body) body = gameObject().GetComponent<engine::Rigidbody>();
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>();
}

void Character::Update() {
    const engine::GameObject* followed = target.Get();
    bool walking = false;
    if (followed) {
        const glm::vec3 position = transform().position();
        const glm::vec3 goal = followed->transform().position();
        const glm::vec2 toGoal{goal.x - position.x, goal.y - position.y};
        const float distance = glm::length(toGoal);
        // The minimum distance also keeps the division below away from zero. A target 4 right and
        // 3 below is 5 away, so the step is (0.04, −0.03), with z unchanged.
        walking = distance > kMinDistance && toGoal.y < kMaxRise;
        if (walking) transform().SetPosition(position + glm::vec3(toGoal / distance * kStep, 0.0f));
    }
    if (engine::Animator* controller = animator.Get()) controller->SetFloat("speed", walking ? 1.0f : 0.0f);
}

void Character::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    if (other && other->layer() == kDeadlyLayer) engine::Log::Debug("Die");
}
