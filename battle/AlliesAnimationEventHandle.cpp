/*
 * Turns named animation calls into the sound, muzzle effect and bullet of an ally's weapon. Awake
 * registers one handler per name; each handler finds its parts by child position under `gun` or
 * `firePoint`, plays its effects and, for weapons that shoot bullets, goes through Fire to the
 * shared pools or through FireSniper to a prefab of its own. Lasers and flames are objects
 * switched on by one call and off by another. A missing part skips only the step that needs it.
 */
#include "battle/AlliesAnimationEventHandle.h"

#include "battle/BulletType.h"
#include "battle/PoolingBullet.h"
#include "battle/SniperBullet.h"
#include "core/AudioManager.h"
#include "core/PlayerStats.h"
#include "core/WeaponInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

// Used for the rifle, SMG, laser, flame and sniper sounds.
constexpr float kShotVolume = 0.7f;
constexpr float kShotgunVolume = 0.5f;
constexpr float kPistolVolume = 0.4f;
// The gunfire throttle counts at most this many pistol sounds at once.
constexpr int kMaxCountedPistolSounds = 20;

// A null parent gives null, so lookups can be nested without a test at each level.
engine::GameObject* ChildOf(const engine::GameObject* parent, int index) {
    const engine::Transform* child = parent ? parent->transform().GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// The handlers are reached by these strings, so renaming one means changing the name its callers
// use as well.
void AlliesAnimationEventHandle::Awake() {
    RegisterMethod("PlayRifleGunSound", [this] { PlayRifleGunSound(); });
    RegisterMethod("PlayRifleGunFX", [this] { PlayRifleGunFX(); });
    RegisterMethod("PlaySMGFX", [this] { PlaySMGFX(); });
    RegisterMethod("ShowOffRifle", [this] { ShowOffRifle(); });
    RegisterMethod("PlayLaserShowOff", [this] { PlayLaserShowOff(); });
    RegisterMethod("PlayLaserFX", [this] { PlayLaserFX(); });
    RegisterMethod("TurnOffLaser", [this] { TurnOffLaser(); });
    RegisterMethod("PlayShotgunFX", [this](const engine::MethodArg& arg) {
        // An argument that holds no int becomes 0 instead of making std::get throw.
        PlayShotgunFX(std::holds_alternative<int>(arg) ? std::get<int>(arg) : 0);
    });
    RegisterMethod("PlayFlameThrowerFX", [this] { PlayFlameThrowerFX(); });
    RegisterMethod("TurnOffFlameThrowerFX", [this] { TurnOffFlameThrowerFX(); });
    RegisterMethod("PlaySniperFX", [this] { PlaySniperFX(); });
    RegisterMethod("PlaySniperShowOff", [this] { PlaySniperShowOff(); });
    RegisterMethod("PlayPistolFX", [this] { PlayPistolFX(); });
}

// Relies on the gun's hierarchy: child 1 holds the muzzle point as its child 0 and the muzzle
// effect as its child 1. A gun model with another child order would fire from, or light up, the
// wrong object.
engine::GameObject* AlliesAnimationEventHandle::MuzzlePoint() const {
    return ChildOf(ChildOf(gun.Get(), 1), 0);
}

engine::GameObject* AlliesAnimationEventHandle::MuzzleEffect() const {
    return ChildOf(ChildOf(gun.Get(), 1), 1);
}

engine::GameObject* AlliesAnimationEventHandle::FirePointChild(int index) const {
    return ChildOf(firePoint.Get(), index);
}

// Without PlayerStats the name is empty and matches no weapon, so PlaySMGFX takes the blue pool
// and PlayLaserFX takes child 1.
std::string AlliesAnimationEventHandle::EquippedWeaponName() {
    const PlayerStats* stats = PlayerStats::Instance;
    return stats ? stats->currentGunInfo.weaponName : std::string();
}

void AlliesAnimationEventHandle::PlayParticles(engine::GameObject* effect) {
    if (auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr)
        particles->Play();
}

void AlliesAnimationEventHandle::Sound(std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

// A scene without bullet pools loses only the bullet: the handlers have already started sound and
// particles, and a debug line notes the skipped shot.
void AlliesAnimationEventHandle::Fire(const glm::vec3& position, const glm::vec3& direction, int motion,
                                      int pool) {
    PoolingBullet* pools = PoolingBullet::Instance;
    if (!pools) {
        engine::Log::Debug("allyevents: " + gameObject().name() + " fires with no bullet pools in the scene");
        return;
    }
    pools->SpawnBullet(position, &transform(), engine::Layers::NameToLayer(BulletLayers::kAllyBullet),
                       direction, motion, pool);
}

void AlliesAnimationEventHandle::PlayRifleGunSound() {
    Sound("RifleBurst", kShotVolume);
    PlayParticles(MuzzleEffect());
    // Stored for the PlayRifleGunFX calls that follow, which fire from this muzzle without
    // searching again.
    tranFirePoint = MuzzlePoint();
    const engine::GameObject* aim = firePoint.Get();
    // The bullet leaves from the gun's muzzle but flies along the fire point's forward axis, so
    // the animated tilt of the gun does not alter its course.
    if (const engine::GameObject* muzzle = tranFirePoint.Get(); muzzle && aim)
        Fire(muzzle->transform().position(), aim->transform().forward(), BulletMoveType::Straight,
             BulletPoolType::Normal);
}

void AlliesAnimationEventHandle::PlayRifleGunFX() {
    PlayParticles(MuzzleEffect());
    // Falls back to a fresh lookup when no PlayRifleGunSound has stored a muzzle or the stored one
    // is gone. This handler plays no sound.
    const engine::GameObject* muzzle = tranFirePoint ? tranFirePoint.Get() : MuzzlePoint();
    const engine::GameObject* aim = firePoint.Get();
    if (muzzle && aim)
        Fire(muzzle->transform().position(), aim->transform().forward(), BulletMoveType::Straight,
             BulletPoolType::Normal);
}

void AlliesAnimationEventHandle::PlaySMGFX() {
    Sound("UziSound", kShotVolume);
    engine::GameObject* effect = MuzzleEffect();
    PlayParticles(effect);
    const engine::GameObject* muzzle = MuzzlePoint();
    const int pool = EquippedWeaponName() == "Uzi" ? BulletPoolType::Pink : BulletPoolType::Blue;
    // The direction comes from the muzzle effect, not from `firePoint`, so a gun without that
    // effect fires no bullet.
    if (muzzle && effect)
        Fire(muzzle->transform().position(), effect->transform().forward(), BulletMoveType::SMG, pool);
}

void AlliesAnimationEventHandle::ShowOffRifle() {
    Sound("RifleBurst", kShotVolume);
    PlayParticles(MuzzleEffect());
    if (const engine::GameObject* muzzle = MuzzlePoint())
        Fire(muzzle->transform().position(), muzzle->transform().right(), BulletMoveType::Straight,
             BulletPoolType::Normal);
}

void AlliesAnimationEventHandle::PlayLaserShowOff() {
    Sound("LaserSound", kShotVolume);
    // Here the muzzle point object itself is switched on, and it stays on until TurnOffLaser.
    SetShown(MuzzlePoint(), true);
}

void AlliesAnimationEventHandle::PlayLaserFX() {
    Sound("LaserSound", kShotVolume);
    PlayParticles(MuzzleEffect());
    // The weapon named "Laser" uses the fire point's child 0, any other name child 1.
    SetShown(FirePointChild(EquippedWeaponName() == "Laser" ? 0 : 1), true);
}

// Hides all three objects that the two laser handlers can show, without asking for the weapon, so
// a weapon change in between leaves no beam on.
void AlliesAnimationEventHandle::TurnOffLaser() {
    SetShown(FirePointChild(0), false);
    SetShown(FirePointChild(1), false);
    SetShown(MuzzlePoint(), false);
}

void AlliesAnimationEventHandle::PlayShotgunFX(int /*type*/) {
    Sound("ShotGunSound", kShotgunVolume);
    PlayParticles(MuzzleEffect());
    const engine::GameObject* muzzle = MuzzlePoint();
    // The shotgun aims along the gun's child 0, while the other handlers use the fire point or the
    // muzzle parts.
    const engine::GameObject* aim = ChildOf(gun.Get(), 0);
    if (!muzzle || !aim) return;
    // Each pellet gets the same start and direction; only the ShotGun motion passed along can set
    // them apart.
    for (int i = 0; i < kShotgunPellets; ++i)
        Fire(muzzle->transform().position(), aim->transform().forward(), BulletMoveType::ShotGun,
             BulletPoolType::Normal);
}

void AlliesAnimationEventHandle::PlayFlameThrowerFX() {
    Sound("FlameSound", kShotVolume);
    // The effect is activated, not played as particles, so it lasts until TurnOffFlameThrowerFX
    // hides it.
    SetShown(MuzzleEffect(), true);
}

void AlliesAnimationEventHandle::TurnOffFlameThrowerFX() {
    SetShown(MuzzleEffect(), false);
}

// Sniper bullets bypass the pools: each is a new object with identity rotation, which learns its
// course only through SetDirection.
void AlliesAnimationEventHandle::FireSniper(const glm::vec3& direction) {
    const engine::GameObject* muzzle = MuzzlePoint();
    if (!muzzle) return;
    engine::GameObject* bullet =
        engine::Instantiate(bulletSniperPrefab, muzzle->transform().position(), glm::quat(1, 0, 0, 0));
    if (!bullet) return;
    bullet->SetLayer(engine::Layers::NameToLayer(BulletLayers::kAllyBullet));
    if (auto* sniper = bullet->GetComponent<SniperBullet>()) sniper->SetDirection(direction);
}

void AlliesAnimationEventHandle::PlaySniperFX() {
    Sound("SniperShoot", kShotVolume);
    PlayParticles(MuzzleEffect());
    if (const engine::GameObject* aim = firePoint.Get()) FireSniper(aim->transform().forward());
}

void AlliesAnimationEventHandle::PlaySniperShowOff() {
    Sound("SniperShoot", kShotVolume);
    PlayParticles(MuzzleEffect());
    // Differs from PlaySniperFX only in the axis: up instead of forward.
    if (const engine::GameObject* aim = firePoint.Get()) FireSniper(aim->transform().up());
}

void AlliesAnimationEventHandle::PlayPistolFX() {
    AudioManager* audio = AudioManager::Instance;
    // The throttle silences only the sound: with 19 counted the shot is still heard, with 20 it is
    // not, but flash and bullet follow either way.
    if (audio && audio->count4PlayFireEndgame < kMaxCountedPistolSounds && audio->canPlaymanyFx)
        audio->PlayGunfire("PistolSound" + std::to_string(engine::Random::Range(1, 3)), kPistolVolume);
    PlayParticles(muzzleFX.Get());
    // Unlike the rifle, the pistol takes both start and direction from the fire point, so it works
    // without a `gun`.
    if (const engine::GameObject* aim = firePoint.Get())
        Fire(aim->transform().position(), aim->transform().forward(), BulletMoveType::Straight,
             BulletPoolType::Normal);
}
