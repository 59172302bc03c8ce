/*
 * Turns the named events of a model's animation clips into bullets, rockets, sounds and muzzle
 * flashes. The gun methods fetch their muzzle point through Need and hand the result, null or not,
 * to Fire and MuzzleFlash, so a missing point costs the shot and flash but not the sound. Rocket
 * and cannon events share LaunchRocket, which instantiates a projectile instead of drawing on the
 * bullet pools. The configured references are the state shared between events, and the machine-gun
 * event rewrites one of them, the held gun.
 */
#include "battle/EnemyAnimationEvent.h"

#include <string>

#include "battle/BattleController.h"
#include "battle/BonusLevelController.h"
#include "battle/BulletType.h"
#include "battle/CharactersDeathFX.h"
#include "battle/PoolingBullet.h"
#include "battle/RocketController.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/AlliesController.h"

namespace {

// Volumes of the gunfire sounds.
constexpr float kPistolVolume = 0.4f;
constexpr float kGunVolume = 0.7f;

}  // namespace

// The strings are the link to the clips: renaming a method is harmless, but changing a string
// breaks the events that use it. Each lambda captures this, so the handlers belong to this one
// component.
EnemyAnimationEvent::EnemyAnimationEvent() {
    RegisterMethod("PlayPistolFX", [this] { PlayPistolFX(); });
    RegisterMethod("PlayShotGunFX", [this] { PlayShotGunFX(); });
    RegisterMethod("PlayRifleGunSound", [this] { PlayRifleGunSound(); });
    RegisterMethod("PlayRifleGunFX", [this] { PlayRifleGunFX(); });
    RegisterMethod("PlayMachineGunFX", [this] { PlayMachineGunFX(); });
    RegisterMethod("PlayDualHandGun1", [this] { PlayDualHandGun1(); });
    RegisterMethod("PlayDualHandGun2", [this] { PlayDualHandGun2(); });
    RegisterMethod("PlayRocketFX", [this] { PlayRocketFX(); });
    RegisterMethod("PlayCanonGunFX", [this] { PlayCanonGunFX(); });
    RegisterMethod("PlayDeadFX", [this] { PlayDeadFX(); });
}

engine::GameObject* EnemyAnimationEvent::Need(const engine::Ref<engine::GameObject>& point,
                                              std::string_view what) const {
    engine::GameObject* object = point.Get();
    if (!object)
        engine::Log::Debug("EnemyAnimationEvent: '" + gameObject().name() + "' has no " + std::string(what));
    return object;
}

// Returns silently on a null point because Need has already logged it; a missing child or particle
// system is logged here.
void EnemyAnimationEvent::MuzzleFlash(engine::GameObject* point, std::string_view what) const {
    if (!point) return;
    engine::Transform* flash = point->transform().GetChild(0);
    auto* particles = flash ? flash->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particles) {
        engine::Log::Debug("EnemyAnimationEvent: '" + gameObject().name() + "' has no muzzle flash on " +
                           std::string(what));
        return;
    }
    particles->Play();
}

// The direction comes from the caller because weapons differ: some shoot along the model's forward
// axis, others along an axis of the muzzle point. A null point is skipped silently, as Need has
// reported it.
void EnemyAnimationEvent::Fire(engine::GameObject* point, const glm::vec3& dir, int gunType) const {
    if (!point) return;
    PoolingBullet* pool = PoolingBullet::Instance;
    if (!pool) {
        engine::Log::Debug("EnemyAnimationEvent: no bullet pools to fire from");
        return;
    }
    const int layer = engine::Layers::NameToLayer(BulletLayers::kEnemyBullet);
    pool->SpawnBullet(point->transform().position(), &transform(), layer, dir, gunType,
                      BulletPoolType::Normal);
}

void EnemyAnimationEvent::Sound(std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

void EnemyAnimationEvent::PlayPistolFX() {
    AudioManager* audio = AudioManager::Instance;
    // The limit affects the sound alone; when it is reached, the flash and the bullet still
    // follow.
    if (audio && audio->count4PlayFireEndgame < AudioManager::kMaxCountedGunfire && audio->canPlaymanyFx) {
        // The upper bound is exclusive, so the draw is 0 or 1 and each clip has an even chance.
        const char* clip = engine::Random::Range(0, 2) == 0 ? "PistolSound1" : "PistolSound2";
        audio->PlayGunfire(clip, kPistolVolume);
    }
    MuzzleFlash(Need(gun, "gun"), "gun");
    if (engine::GameObject* point = Need(firePoint, "firePoint"))
        Fire(point, point->transform().forward(), BulletMoveType::Straight);
}

void EnemyAnimationEvent::PlayShotGunFX() {
    Sound("ShotGunSound", kGunVolume);
    engine::GameObject* point = Need(firePointRifle, "firePointRifle");
    MuzzleFlash(point, "firePointRifle");
    // The six calls pass identical arguments; no spread is worked out here, just the ShotGun move
    // type handed to the pool.
    for (int i = 0; i < kShotGunPellets; ++i)
        Fire(point, transform().forward(), BulletMoveType::ShotGun);
}

void EnemyAnimationEvent::PlayRifleGunSound() {
    Sound("RifleBurst1", kGunVolume);
    engine::GameObject* point = Need(firePointRifle, "firePointRifle");
    MuzzleFlash(point, "firePointRifle");
    Fire(point, transform().forward(), BulletMoveType::Rifle);
}

void EnemyAnimationEvent::PlayRifleGunFX() {
    Fire(Need(firePointRifle, "firePointRifle"), transform().forward(), BulletMoveType::Rifle);
}

void EnemyAnimationEvent::PlayMachineGunFX() {
    if (engine::Transform* third = transform().GetChild(kMachineGunChild)) {
        // The change outlasts this event: a later PlayPistolFX looks for its flash on this child.
        gun = &third->gameObject();
    } else {
        engine::Log::Debug("EnemyAnimationEvent: '" + gameObject().name() +
                           "' has no third child to hold as gun");
    }
    engine::GameObject* point = Need(firePointMachineGun, "firePointMachineGun");
    if (point) Fire(point, point->transform().right(), BulletMoveType::Straight);
    Sound("MachineGunSound", kGunVolume);
    MuzzleFlash(point, "firePointMachineGun");
}

// Shared by both hands, which differ in the muzzle point and the name used in log lines.
void EnemyAnimationEvent::DualPistol(const engine::Ref<engine::GameObject>& ref, std::string_view what) {
    engine::GameObject* point = Need(ref, what);
    if (point) Fire(point, point->transform().right(), BulletMoveType::DualPistol);
    Sound("PistolSound3", kGunVolume);
    MuzzleFlash(point, what);
}

void EnemyAnimationEvent::PlayDualHandGun1() {
    DualPistol(firePoint, "firePoint");
}

void EnemyAnimationEvent::PlayDualHandGun2() {
    DualPistol(firePoint1, "firePoint1");
}

// Either list of allies is enough: the castle battle's crowd is tried first, then the bonus
// level's. A controller that exists with an empty list does not count as a fight.
bool EnemyAnimationEvent::IsFightOn() {
    const BattleController* battle = BattleController::Instance;
    if (battle && !battle->AllyCrowd().empty()) return true;
    const BonusLevelController* bonus = BonusLevelController::Instance;
    return bonus && !bonus->listAllies.empty();
}

void EnemyAnimationEvent::LaunchRocket(const engine::Ref<engine::GameObject>& ref, std::string_view what,
                                       float side) {
    if (!IsFightOn()) return;
    // The target comes from the runner's crowd, not from the lists IsFightOn checked, so it needs
    // its own test for emptiness. That test also keeps the random range below from being empty.
    const AlliesController* crowd =
        GameMaster::Instance ? GameMaster::Instance->alliesController.Get() : nullptr;
    if (!crowd || crowd->AlliesCrowd.empty()) {
        engine::Log::Debug("EnemyAnimationEvent: no crowd member to aim a rocket at");
        return;
    }
    // The upper bound is exclusive: with 3 members the pick is 0, 1 or 2, always a valid index.
    const int pick = engine::Random::Range(0, static_cast<int>(crowd->AlliesCrowd.size()));
    const engine::GameObject* member = crowd->AlliesCrowd[static_cast<size_t>(pick)].Get();
    engine::GameObject* point = Need(ref, what);
    // A picked entry may no longer refer to an object; the launch is then dropped without trying
    // another member.
    if (!member || !point) return;
    // The position is copied now, so the rocket is given the place where the member stood at
    // launch, not the member itself.
    const glm::vec3 target = member->transform().position();
    // The side is 1 for the rocket and -1 for the cannon: with a right axis of (1, 0, 0), the
    // cannon launches along (-1, 0, 0).
    const glm::vec3 launch = side * point->transform().right();
    MuzzleFlash(point, what);
    Sound("MissileLaunch", kGunVolume);
    engine::GameObject* rocket =
        engine::Instantiate(rocketPrefab, point->transform().position(), engine::EulerToQuat(kRocketEuler));
    auto* controller = rocket ? rocket->GetComponent<RocketController>() : nullptr;
    if (!controller) {
        engine::Log::Debug("EnemyAnimationEvent: '" + gameObject().name() + "' has no rocket to launch");
        // An instance without a RocketController would never be told to move, so it is removed.
        // The flash and sound have already played by then.
        if (rocket) engine::Destroy(rocket);
        return;
    }
    controller->Move(target, launch);
}

void EnemyAnimationEvent::PlayRocketFX() {
    LaunchRocket(firePointRocket, "firePointRocket", 1.0f);
}

void EnemyAnimationEvent::PlayCanonGunFX() {
    LaunchRocket(firePointCanon, "firePointCanon", -1.0f);
}

void EnemyAnimationEvent::PlayDeadFX() {
    // The search includes parents, since the death component may sit above the animated model.
    if (auto* death = gameObject().GetComponentInParent<CharactersDeathFX>()) {
        death->BossDeadFX();
    } else {
        engine::Log::Debug("EnemyAnimationEvent: '" + gameObject().name() + "' has no death effect");
    }
}
