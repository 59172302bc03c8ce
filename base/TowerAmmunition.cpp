/*
 * Steers a projectile at its target's current position each frame until End removes it.
 * SetBulletInfo has to come before the first Update, which ends a projectile without a target. The
 * timeout, a lost target and a trigger contact share End, where `ended` keeps a second call from
 * adding another explosion.
 */
#include "base/TowerAmmunition.h"

#include <glm/glm.hpp>

#include "base/ConquerSystemController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

// The projectile aims this far above its target's origin (the feet).
const glm::vec3 kAimAbove{0.0f, 1.0f, 0.0f};

}  // namespace

void TowerAmmunition::SetBulletInfo(engine::Transform& _target, int _damage) {
    target = &_target.gameObject();
    damage = _damage;
    flown = 0.0f;
}

void TowerAmmunition::Update() {
    if (ended) return;
    engine::GameObject* aim = target.Get();
    if (!aim) {
        End();
        return;
    }
    flown += engine::Time::deltaTime();
    if (flown >= kFlightTime) {
        End();
        return;
    }
    const glm::vec3 goal = aim->transform().position() + kAimAbove;
    engine::Transform& self = transform();
    self.LookAt(goal);
    // A linear step that never passes the goal.
    const float share = glm::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
    // The share is taken of the distance left, so the projectile slows as it nears: at speed 5 and
    // 0.1 s a frame, 8 units become 4, then 2.
    self.SetPosition(glm::mix(self.position(), goal, share));
}

void TowerAmmunition::OnTriggerEnter(engine::Collider& /*other*/) {
    End();
}

void TowerAmmunition::End() {
    if (ended) return;
    ended = true;
    if (type == 1 && explosionPrefab) {
        // The explosion hangs under the battle, not under the projectile, which is destroyed
        // below.
        auto* battle = gameObject().GetComponentInParent<ConquerSystemController>(true);
        if (engine::GameObject* blast =
                engine::Instantiate(explosionPrefab, transform().position(), glm::quat(1, 0, 0, 0),
                                    battle ? &battle->transform() : nullptr)) {
            blast->transform().SetLocalScale(glm::vec3(kExplosionScale));
            engine::Destroy(blast, kExplosionLifetime);
        }
    }
    engine::Destroy(&gameObject());
}
