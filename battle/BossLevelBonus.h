#pragma once

#include <vector>

#include "battle/BossAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/Renderer.h"

namespace engine {
class Animator;
}  // namespace engine

// The boss of the tap-to-spawn bonus level: carries the next gun of the saved rotation, runs and
// shoots with that gun's states, and keeps facing a target until the level ends. Main thread only.
class BossLevelBonus final : public engine::Component {
public:
    using Prefix = BossAnimator::BossAnimationPrefix;

    // The gun of a first bonus boss, and of a saved gun outside 0–5.
    static constexpr int kDefaultGun = 1;
    // The rotation restarts here after the last gun.
    static constexpr int kFirstRepeatedGun = 2;
    static constexpr int kLastGun = 5;

    std::vector<engine::Mesh> listGun;  // configured, indexed like Prefix
    int currentIndexGun = 0;
    engine::Ref<engine::Animator> animator;  // configured; may be null
    Prefix currentGun = Prefix::Rifle_;

    // Plays the gun's prefix followed by "Run".
    void PlayRunAnimation();
    // Plays the gun's prefix followed by "Shoot2" (bazooka, canon) or "Shoot1", then keeps retargeting.
    void PlayShootAnimation();

protected:
    // Takes the saved gun (1 when the saved one is no gun) and advances the saved rotation
    // (1, 2, 3, 4, 5, 2, 3, …).
    void Awake() override;

private:
    engine::Routine Retarget();
    void Play(std::string_view suffix);
};
