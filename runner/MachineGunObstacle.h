#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/ParticleSystem.h"

// A machine-gun turret over the track. Its trigger zone reports the soldiers inside; while one is
// there the gun fires cosmetic pooled bullets from every fire point (a burst every 0.1 s) and, counting
// frames rather than seconds, kills the soldier last reported inside on the sixth frame after the
// counter was reset and another every sixth frame after that, whatever its invulnerability. Only a
// current crowd member is killed (a neutral soldier, or a member already dead, is left alone); the
// target is held as a weak handle. Main thread only.
class MachineGunObstacle final : public engine::Component {
public:
    // Added to the frame counter each frame the target waits; the kill comes once it reaches 1.
    static constexpr float kCounterStep = 0.2f;
    // Seconds between two bursts.
    static constexpr double kShootInterval = 0.1;
    static constexpr float kShootVolume = 0.7f;

    // One muzzle flash per fire point, and the fire points, in the same order (configured).
    std::vector<engine::Ref<engine::ParticleSystem>> fxShoot;
    std::vector<engine::Ref<engine::GameObject>> firePoint;
    // Frame counter of the kill.
    float time = 0.0f;
    // Nothing reads it.
    bool isEnter = false;
    // The collider object of a current crowd member last reported inside the zone.
    engine::Ref<engine::GameObject> target;
    // A burst may be fired.
    bool canShoot = true;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Update() override;

private:
    void Shoot();
    // Kills the target's soldier when it is a current crowd member with a death effect; true if so.
    bool TryKillTarget();
    // Allows the next burst after the interval; ends when the gun is hidden or destroyed.
    engine::Routine ReloadLater();
};
