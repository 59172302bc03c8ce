#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/IDamageAble.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/media/Animator.h"
#include "engine/media/Material.h"

class ConquerSystemController;

namespace engine {
class RandomSource;
}

// What a fighter of a conquest battle is doing.
enum class WarriorState { Other = 0, Attack = 1, Die = 2 };

// One fighter of a conquest battle, of either side: it takes the nearest living fighter of the
// other side as its target and strikes it every damage interval; while attacking it fires cosmetic
// shots (they deal no damage). Hit to 0 it leaves its death effect and its side's list and is
// destroyed; a dead fighter takes no more hits. Main thread only.
class WarriorObj final : public engine::Component, public IDamageAble {
public:
    // The first damage interval, seconds, and the shortest one.
    static constexpr float kDamageInterval = 1.0f;
    static constexpr float kMinDamageInterval = 0.1f;
    // Seconds between a rifle's shots; a pistol's come after a wait drawn between the two bounds.
    static constexpr float kRifleShotInterval = 0.25f;
    static constexpr float kPistolShotMin = 0.4f;
    static constexpr float kPistolShotMax = 0.8f;
    static constexpr float kShotVolume = 0.6f;
    // Speed factor of a shot's flight (see BulletController::Normal).
    static constexpr float kShotSpeed = 1.0f;
    // Seconds the death effect stays.
    static constexpr float kDeathFxLifetime = 3.0f;

    // ---- State and configured parts.
    float health = 0.0f;
    float damage = 0.0f;
    engine::Ref<engine::Animator> anim;
    // The death effect (a particle system with one child particle system) and its two materials:
    // `mat1` on the effect's own renderer, `mat2` on its first child's.
    engine::Template deadFX;
    std::shared_ptr<engine::Material> mat1;
    std::shared_ptr<engine::Material> mat2;
    // Where shots leave from, along its forward axis (the fighter itself when unset).
    engine::Ref<engine::GameObject> firePoint;
    // The cosmetic shot.
    engine::Template bulletPrefab;
    // The living fighters of the other side, set each frame by the battle.
    std::vector<engine::Ref<WarriorObj>> targets;
    engine::Ref<WarriorObj> currentTarget;
    WarriorState warriorState = WarriorState::Other;
    float timeDealDamage = 0.0f;
    float maxTimeDealDamage = kDamageInterval;
    // Seconds since the last shot.
    float delayTime = 0.0f;
    // ---- Configured: 0 pistol, otherwise rifle; 0 attacker, otherwise defender.
    int charType = 0;
    int type = 0;

    void Damage(int _damage, std::string countrycode) override;
    void UpdateTarget(const std::vector<engine::Ref<WarriorObj>>& others) { targets = others; }
    // Shortens the damage interval by `_time`, never below 0.1 s.
    void SetTimeDealDamage(float _time);

protected:
    // The damage interval starts again at 1 s when the fighter is first active.
    void Start() override { maxTimeDealDamage = kDamageInterval; }
    void Update() override;

private:
    [[nodiscard]] ConquerSystemController* Battle();
    [[nodiscard]] WarriorObj* FindTarget();
    void Strike(WarriorObj& target);
    // In state Attack: a shot when the rifle's or the pistol's wait is over.
    void UpdateShots();
    void Fire();
    void PlayDeathFX();

    engine::Ref<ConquerSystemController> battle;
};
