#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// The gunfire of enemy and boss models, raised by the animation events of their clips (registered
// as named methods under the operations' names; nothing in code calls them). Every bullet is a pooled
// normal bullet (pool 1) on the layer "EnemyBullet" from a muzzle point; a muzzle flash plays the
// particle system on the first child of its object. Rockets and cannon shells fly only while a castle
// battle or a bonus level is on. Muzzle points or content missing from the model skip their own step
// with a debug line. Main thread only.
class EnemyAnimationEvent final : public engine::Component {
public:
    // Bullets of one shotgun blast.
    static constexpr int kShotGunPellets = 6;
    // Child index of the machine gun on the model.
    static constexpr int kMachineGunChild = 2;
    // Turn of a launched rocket.
    static constexpr glm::vec3 kRocketEuler{180.0f, 0.0f, 0.0f};

    // Configured muzzle points (the first child of each holds its muzzle flash).
    engine::Ref<engine::GameObject> firePointMachineGun;
    engine::Ref<engine::GameObject> firePointRifle;
    engine::Ref<engine::GameObject> firePointRocket;
    engine::Ref<engine::GameObject> firePointCanon;
    engine::Ref<engine::GameObject> firePoint;
    engine::Ref<engine::GameObject> firePoint1;
    // The held gun; its first child holds the pistol's muzzle flash.
    engine::Ref<engine::GameObject> gun;
    // Template of rockets and cannon shells.
    engine::Template rocketPrefab;

    // Registers the ten operations as named methods.
    EnemyAnimationEvent();

    // Pistol: a throttled gunfire sound ("PistolSound1" or "PistolSound2" at 0.4, skipped while 20 are
    // counted), the gun's flash, one straight bullet from `firePoint` along its forward axis.
    void PlayPistolFX();
    // Shotgun: "ShotGunSound" at 0.7, the rifle point's flash, six spread bullets along the model's
    // forward axis.
    void PlayShotGunFX();
    // Rifle burst: "RifleBurst1" at 0.7, the rifle point's flash, one rifle bullet along the model's
    // forward axis.
    void PlayRifleGunSound();
    // One rifle bullet along the model's forward axis, without sound or flash.
    void PlayRifleGunFX();
    // Machine gun: the gun becomes the model's third child; one straight bullet along the machine-gun
    // point's right axis, "MachineGunSound" at 0.7, its flash.
    void PlayMachineGunFX();
    // Dual pistols: one bullet from `firePoint` (or `firePoint1`) along its right axis, "PistolSound3"
    // at 0.7, its flash.
    void PlayDualHandGun1();
    void PlayDualHandGun2();
    // A rocket from `firePointRocket` launched along its right axis / a cannon shell from
    // `firePointCanon` launched against its right axis, at a random member of the crowd.
    void PlayRocketFX();
    void PlayCanonGunFX();
    // The boss's death effect (`BossDeadFX` of the `CharactersDeathFX` on the model or above it).
    void PlayDeadFX();

    // True while a castle battle has allies or a bonus level is on; rockets fly only then.
    [[nodiscard]] static bool IsFightOn();

private:
    // The object of `point`, or null with a debug line naming `what`.
    [[nodiscard]] engine::GameObject* Need(const engine::Ref<engine::GameObject>& point,
                                           std::string_view what) const;
    void MuzzleFlash(engine::GameObject* point, std::string_view what) const;
    void Fire(engine::GameObject* point, const glm::vec3& dir, int gunType) const;
    void DualPistol(const engine::Ref<engine::GameObject>& point, std::string_view what);
    void LaunchRocket(const engine::Ref<engine::GameObject>& point, std::string_view what, float side);
    static void Sound(std::string_view clip, float volume);
};
