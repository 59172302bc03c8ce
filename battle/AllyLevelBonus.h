#pragma once

#include <memory>

#include "battle/AnimationStates.h"
#include "battle/InstanceCount.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Material;
}  // namespace engine

// An ally (or the hero) of the tap-to-spawn bonus level: walks to its grid slot, then shoots the
// oldest living enemy in the attack zone through its clips, and, once at its slot, dies at a fixed
// number of hits (so an ally still walking, or one dancing after the level has left, never dies).
// Main thread only.
class AllyLevelBonus final : public engine::Component {
public:
    // Hits at which an ally dies, and the hero.
    static constexpr int kAllyHitLimit = 15;
    static constexpr int kHeroHitLimit = 200;

    engine::Ref<engine::Animator> anim;           // configured; may be null
    std::shared_ptr<engine::Material> allyMAT;    // configured material of the skinned mesh
    engine::Ref<engine::GameObject> skinnedMesh;  // configured; may be null
    AnimationStates animationStates = AnimationStates::None;
    bool canShoot = true;     // the next shot may start
    bool isMoving = false;    // walking to its slot: neither turns nor shoots
    bool isMainChar = false;  // the hero
    int damageCount = 0;      // hits taken (enemy bullets +1, rocket blasts +2)

    // The idle pose: the hero's idle trigger, and the "Idle" state.
    void PlayIdleAnim();
    // Puts `allyMAT` on the skinned mesh's renderer (if any).
    void SetColorAllyMaterial();
    // The hit limit of this fighter (15, or 200 for the hero).
    [[nodiscard]] int HitLimit() const { return isMainChar ? kHeroHitLimit : kAllyHitLimit; }

    // True while any AllyLevelBonus exists (alive or destroyed this frame): none means no hit box has one
    // among its parents.
    [[nodiscard]] static bool AnyExists() { return InstanceCount<AllyLevelBonus>::Any(); }

protected:
    void Update() override;

private:
    engine::Routine ShootAgain(double delay);
    void DieByHits();
    InstanceCount<AllyLevelBonus> counted;
};
