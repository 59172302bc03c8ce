#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/media/Material.h"

// The death of a character model (neutral soldier, crowd member or hero, castle enemy, boss,
// bonus-level fighter): hides the visible model and the muzzle points at once, plays a death burst
// coloured by the kind of character for 4 s, switches the hit box off and removes the body 4 s later
// (a pooled castle trooper goes back to the enemy pool, every other body is destroyed). A boss also
// explodes, opens a raid on another player's base, throws its props and pays three flying diamonds.
// One death per life: a second call before the body has gone (or the object was shown again) is
// ignored. Main thread only.
class CharactersDeathFX final : public engine::Component {
public:
    // The kind of the dying character, which picks the burst's colours.
    enum class CharType { Neutral = 0, Allied = 1, Enemy = 2 };

    // Seconds the burst plays, and before the body is removed.
    static constexpr float kBurstLifetime = 4.0f;
    static constexpr double kBodyRemovalDelay = 4.0;
    // Name prefix of muzzle points, hidden at death.
    static constexpr std::string_view kFirePointPrefix = "FirePoint";
    // Name prefix of the enemy pool's castle troopers.
    static constexpr std::string_view kPooledEnemyPrefix = "Endgame Enemy";
    // Diamonds a boss pays, and the delay between their departures in seconds.
    static constexpr int kBossDiamonds = 3;
    static constexpr double kDiamondInterval = 0.1;
    // From this level on a boss throws only its sword.
    static constexpr int kSwordOnlyLevel = 5;

    // Configured: per kind, the burst's own particle material and its first child's.
    std::shared_ptr<engine::Material> neutralChar1;
    std::shared_ptr<engine::Material> neutralChar2;
    std::shared_ptr<engine::Material> alliedChar1;
    std::shared_ptr<engine::Material> alliedChar2;
    std::shared_ptr<engine::Material> enemyChar1;
    std::shared_ptr<engine::Material> enemyChar2;
    // The death burst: a particle system with one child particle system.
    engine::Template deathFXPrefab;
    // The burst's uniform scale.
    float fxScale = 1.0f;
    // Boss only: the explosion, the two thrown props and the flying diamond.
    engine::Template explosion;
    engine::Template hammer;
    engine::Template sword;
    engine::Template diamond;

    // The death of this character as `charType` (see the class comment for the steps and timing).
    void DisplayDeathFX(CharType charType);
    // The death of a boss: explosion, raid offer, props, three diamonds, then DisplayDeathFX(Enemy).
    // Raised by the boss's death animation.
    void BossDeadFX();

    // True from a death until the object is shown again.
    [[nodiscard]] bool isDying() const { return dying; }

protected:
    void OnEnable() override;

private:
    void HideModel();
    void PlayBurst(CharType charType);
    void SwitchHitBoxOff();
    void RemoveBodyLater();
    // Waits 4 s, then gives the trooper back to the enemy pool.
    engine::Routine ReturnToEnemyPool();
    void ThrowProps();
    void ThrowProp(const engine::Template& prop, const glm::vec3& at, bool spin);
    void LaunchDiamonds();
    // Waits `delay` seconds, then starts the diamond's flight to the counter.
    engine::Routine DiamondFlight(engine::Ref<engine::GameObject> diamond, double delay);

    bool dying = false;
};
