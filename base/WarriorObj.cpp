#include "base/WarriorObj.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "base/ConquerSystemController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void WarriorObj::SetTimeDealDamage(float _time) {
    maxTimeDealDamage = std::max(maxTimeDealDamage - _time, kMinDamageInterval);
}

void WarriorObj::Damage(int _damage, std::string /*countrycode*/) {
    if (warriorState == WarriorState::Die) return;  // already fallen: no second death
    health -= static_cast<float>(_damage);
    if (health > 0.0f) return;
    warriorState = WarriorState::Die;
    if (auto* battle = gameObject().GetComponentInParent<ConquerSystemController>(true))
        battle->RemoveItem(gameObject(), type);
    scene().Destroy(&gameObject());
}

void WarriorObj::Update() {
    if (warriorState == WarriorState::Die) return;
    WarriorObj* target = currentTarget.Get();
    if (target && target->warriorState == WarriorState::Die) target = nullptr;
    if (!target && !targets.empty()) {
        const glm::vec3 at = transform().position();
        float nearest = 0.0f;
        for (const engine::Ref<WarriorObj>& other : targets) {
            WarriorObj* candidate = other.Get();
            if (!candidate || candidate->warriorState == WarriorState::Die) continue;
            const float distance = glm::distance2(at, candidate->transform().position());
            if (!target || distance < nearest) {
                target = candidate;
                nearest = distance;
            }
        }
        currentTarget = target;
    }
    if (!target) {
        timeDealDamage = 0.0f;
        return;
    }
    if (warriorState != WarriorState::Attack) {
        warriorState = WarriorState::Attack;
        if (engine::Animator* animator = anim.Get()) animator->CrossFadeInFixedTime("Shoot1", 0.0f);
    }
    transform().LookAt(target->transform().position());
    if (timeDealDamage >= maxTimeDealDamage) {
        timeDealDamage = 0.0f;
        target->Damage(static_cast<int>(damage), "");
    } else {
        timeDealDamage += engine::Time::deltaTime();
    }
}
