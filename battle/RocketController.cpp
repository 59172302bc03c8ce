/*
 * Flies the rocket as a chain of tweens: `Move` starts the rise, the end of that tween starts
 * `Dive`, and the completed dive calls `Explode`. Nothing here runs per frame, so the tweens set
 * the timing. Their callbacks hold a `Ref` instead of `this` and do nothing once it no longer
 * yields the rocket.
 */
#include "battle/RocketController.h"

#include <string>

#include "battle/AllyLevelBonus.h"
#include "core/AudioManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"

namespace {

// Nose up during the rise.
const glm::vec3 kRiseEuler{-90.0f, 0.0f, 0.0f};

}  // namespace

void RocketController::Move(const glm::vec3& target, const glm::vec3& firePoint) {
    engine::Transform& t = transform();
    // `firePoint` is used as a direction, not a position: (0, 0, 1) gives an offset of 13 * (0,
    // 1.1, 1) = (0, 14.3, 13) from the current position.
    const glm::vec3 rise = kRiseScale * glm::vec3(firePoint.x, firePoint.y + kRiseLift, firePoint.z);
    engine::Ref<RocketController> self(this);
    engine::Tweens::Move(t, t.position() + rise, kRiseTime)
        .SetEase(engine::Ease::InOutCirc)
        .OnStart([self] {
            if (RocketController* r = self.Get()) r->transform().SetEulerAngles(kRiseEuler);
        })
        .OnKill([self, target] {
            if (RocketController* r = self.Get()) r->Dive(target);
        });
}

void RocketController::Dive(const glm::vec3& target) {
    engine::Ref<RocketController> self(this);
    engine::Tweens::Move(transform(), target, kDiveTime)
        .OnStart([self, target] {
            if (RocketController* r = self.Get()) r->transform().LookAt(target);
        })
        .OnComplete([self] {
            if (RocketController* r = self.Get()) r->Explode();
        });
}

void RocketController::Explode() {
    if (engine::GameObject* shell = bullet.Get()) shell->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("RocketExplosion", 0.5f);
    engine::GameObject* blast = explosion.Get();
    // A missing object or particle system costs only the visual effect; the hits and the
    // destruction below still happen.
    if (auto* particles = blast ? blast->GetComponent<engine::ParticleSystem>() : nullptr) {
        particles->Play();
    } else {
        engine::Log::Debug("RocketController: '" + gameObject().name() + "' has no explosion to play");
    }
    for (engine::Collider* hit : engine::Physics::OverlapSphere(transform().position(), kBlastRadius)) {
        // Hits add up per collider, so an ally with two colliders in the sphere gains 4.
        if (auto* ally = hit->gameObject().GetComponentInParent<AllyLevelBonus>())
            ally->damageCount += kBlastHits;
    }
    engine::Destroy(&gameObject(), kAfterBlastLifetime);
}
