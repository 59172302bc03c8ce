/*
 * Runs one fighter frame by frame. Update keeps or picks a target, Strike turns to it and deals
 * damage on one timer, and UpdateShots launches the visible shots on a second, independent timer.
 * Damage is the way out: it marks the fighter dead, plays the effect, tells the battle and
 * destroys the object. The owning battle, found through the parents, supplies the shot pool, the
 * random draws for looks and the parent of the death effect; each of these has a fallback for a
 * fighter without one.
 */
#include "base/WarriorObj.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "base/ConquerSystemController.h"
#include "battle/BulletController.h"
#include "battle/BulletType.h"
#include "core/AudioManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/util/Random.h"

namespace {

void Paint(engine::GameObject* part, const std::shared_ptr<engine::Material>& material) {
    if (auto* renderer = part && material ? part->GetComponent<engine::Renderer>() : nullptr)
        renderer->SetSharedMaterial(material);
}

// Looks drawn by a fighter outside a battle (never the battle's own draws).
engine::RandomSource& LooseLooksRandom() {
    // Static, so the draws continue from call to call; a stream built on each call would repeat
    // its first value.
    static engine::RandomStream stream(ConquerSystemController::kLooksSeed);
    return stream;
}

}  // namespace

// With the interval at 1 s, a cut of 0.3 leaves 0.7 and a cut of 0.95 stops at 0.1. Start resets
// the interval, so a cut made before it is lost.
void WarriorObj::SetTimeDealDamage(float _time) {
    maxTimeDealDamage = std::max(maxTimeDealDamage - _time, kMinDamageInterval);
}

// The search runs once and its result is kept; while no battle is found, every call searches
// again.
ConquerSystemController* WarriorObj::Battle() {
    if (!battle) battle = gameObject().GetComponentInParent<ConquerSystemController>(true);
    return battle.Get();
}

void WarriorObj::Damage(int _damage, std::string /*countrycode*/) {
    if (warriorState == WarriorState::Die) return;  // already fallen: no second death
    health -= static_cast<float>(_damage);
    if (health > 0.0f) return;
    // The state is set before anything else, so a further hit, or another fighter's FindTarget,
    // already sees this one as dead although the object still exists.
    warriorState = WarriorState::Die;
    PlayDeathFX();
    if (ConquerSystemController* owner = Battle()) owner->RemoveItem(gameObject(), type);
    scene().Destroy(&gameObject());
}

void WarriorObj::PlayDeathFX() {
    if (!deadFX) return;
    ConquerSystemController* owner = Battle();
    // The effect hangs under the battle, not under the fighter, which is about to be destroyed and
    // would take a child with it.
    engine::GameObject* effect = engine::Instantiate(deadFX, transform().position(), glm::quat(1, 0, 0, 0),
                                                     owner ? &owner->transform() : nullptr);
    if (!effect) return;
    Paint(effect, mat1);
    if (engine::Transform* first = effect->transform().GetChild(0)) Paint(&first->gameObject(), mat2);
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
    engine::Destroy(effect, kDeathFxLifetime);
}

// A living target is kept even when another fighter comes closer; a new search starts only once it
// is dead or gone.
WarriorObj* WarriorObj::FindTarget() {
    WarriorObj* target = currentTarget.Get();
    if (target && target->warriorState == WarriorState::Die) target = nullptr;
    if (target || targets.empty()) return target;
    const glm::vec3 at = transform().position();
    float nearest = 0.0f;
    for (const engine::Ref<WarriorObj>& other : targets) {
        WarriorObj* candidate = other.Get();
        if (!candidate || candidate->warriorState == WarriorState::Die) continue;
        // Squared distances order the candidates just as true ones do. The first living candidate
        // is taken whatever `nearest` holds, and on a tie the earlier one in the list stays.
        const float distance = glm::distance2(at, candidate->transform().position());
        if (!target || distance < nearest) {
            target = candidate;
            nearest = distance;
        }
    }
    currentTarget = target;
    return target;
}

void WarriorObj::Strike(WarriorObj& target) {
    // The animation starts only on entering Attack; without this test it would restart on every
    // frame.
    if (warriorState != WarriorState::Attack) {
        warriorState = WarriorState::Attack;
        if (engine::Animator* animator = anim.Get()) animator->CrossFadeInFixedTime("Shoot1", 0.0f);
    }
    transform().LookAt(target.transform().position());
    // The hit frame adds no time. With an interval of 1 s and frames of 0.25 s, four frames fill
    // the timer and the fifth strikes. The damage loses its fraction: 12.7 hits for 12.
    if (timeDealDamage >= maxTimeDealDamage) {
        timeDealDamage = 0.0f;
        target.Damage(static_cast<int>(damage), "");
    } else {
        timeDealDamage += engine::Time::deltaTime();
    }
}

void WarriorObj::Update() {
    if (warriorState == WarriorState::Die) return;
    if (WarriorObj* target = FindTarget())
        Strike(*target);
    else
        timeDealDamage = 0.0f;
    if (warriorState == WarriorState::Attack) UpdateShots();
}

void WarriorObj::UpdateShots() {
    const bool rifle = charType != 0;
    float wait = kRifleShotInterval;
    if (!rifle) {
        ConquerSystemController* owner = Battle();
        engine::RandomSource& looks = owner ? owner->LooksRandom() : LooseLooksRandom();
        // The pistol's wait is drawn anew each frame, so the shot goes on the first frame whose
        // draw does not exceed delayTime: not before 0.4 s, and by 0.8 s at the latest.
        wait = looks.Range(kPistolShotMin, kPistolShotMax);
    }
    if (delayTime < wait) {
        delayTime += engine::Time::deltaTime();
        return;
    }
    delayTime = 0.0f;
    Fire();
    if (AudioManager* audio = AudioManager::Instance)
        audio->PlayOneShot(rifle ? "RifleShot" : type != 0 ? "PistolSound1" : "PistolSound2", kShotVolume);
}

void WarriorObj::Fire() {
    engine::GameObject* point = firePoint.Get();
    const engine::Transform& muzzle = point ? point->transform() : transform();
    const int layer =
        engine::Layers::NameToLayer(type != 0 ? BulletLayers::kEnemyBullet : BulletLayers::kAllyBullet);
    if (ConquerSystemController* owner = Battle()) {
        owner->Shots().Fire(bulletPrefab, muzzle.position(), muzzle.rotation(), layer, muzzle.forward(),
                            kShotSpeed, engine::Time::timeAsDouble());
        return;
    }
    // A fighter outside a battle has no pool to take its shot back.
    engine::GameObject* shot = engine::Instantiate(bulletPrefab, muzzle.position(), muzzle.rotation());
    if (!shot) return;
    if (layer >= 0) shot->SetLayer(layer);
    // Only a shot without a BulletController gets its destroy timer here.
    if (auto* flight = shot->GetComponent<BulletController>())
        flight->Normal(muzzle.forward(), kShotSpeed);
    else
        engine::Destroy(shot, BulletController::kUnpooledLifetime);
}
