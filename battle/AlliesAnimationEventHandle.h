#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}

// The shooting events of an ally's or the hero's model: the shooting clips call these operations by
// name at the frames where a shot is fired; each plays the weapon's sound and muzzle effect and fires
// cosmetic bullets from the scene's bullet pools on the "AllyBullet" layer. The gun's child 1 holds
// the muzzle point (child 0) and the muzzle effect (child 1); its child 0 gives the shotgun's aim.
// A missing part makes the event skip that part. Main thread only.
class AlliesAnimationEventHandle final : public engine::Component {
public:
    // Configured: the weapon model.
    engine::Ref<engine::GameObject> gun;
    // Configured: the pistol's muzzle effect.
    engine::Ref<engine::GameObject> muzzleFX;
    // Configured: the aim point; its children 0 and 1 are the two laser beams.
    engine::Ref<engine::GameObject> firePoint;
    // Configured; nothing reads it.
    engine::Template bulletPrefab;
    // Configured: template of the sniper bullet.
    engine::Template bulletSniperPrefab;
    // The muzzle point remembered by the rifle's sound event.
    engine::Ref<engine::GameObject> tranFirePoint;
    // Nothing reads it.
    bool canShoot = true;

    // Bullets of one shotgun blast.
    static constexpr int kShotgunPellets = 5;

    void PlayRifleGunSound();
    // Fires from the muzzle point remembered by the last PlayRifleGunSound, or from the current
    // muzzle point when none is remembered yet.
    void PlayRifleGunFX();
    void PlaySMGFX();
    void ShowOffRifle();
    void PlayLaserShowOff();
    void PlayLaserFX();
    void TurnOffLaser();
    // Five spread bullets whatever `type` is.
    void PlayShotgunFX(int type);
    void PlayFlameThrowerFX();
    void TurnOffFlameThrowerFX();
    void PlaySniperFX();
    void PlaySniperShowOff();
    // The muzzle effect and the bullet on every call; the sound only through the gunfire throttle.
    void PlayPistolFX();

protected:
    void Awake() override;

private:
    [[nodiscard]] engine::GameObject* MuzzlePoint() const;
    [[nodiscard]] engine::GameObject* MuzzleEffect() const;
    [[nodiscard]] engine::GameObject* FirePointChild(int index) const;
    [[nodiscard]] static std::string EquippedWeaponName();
    static void PlayParticles(engine::GameObject* effect);
    static void Sound(std::string_view clip, float volume);
    void Fire(const glm::vec3& position, const glm::vec3& direction, int motion, int pool);
    void FireSniper(const glm::vec3& direction);
};
