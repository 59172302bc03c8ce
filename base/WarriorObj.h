#pragma once

#include <string>
#include <vector>

#include "base/IDamageAble.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"

// What a fighter of a conquest battle is doing.
enum class WarriorState { Other = 0, Attack = 1, Die = 2 };

// One fighter of a conquest battle, of either side: it takes the nearest living fighter of the
// other side as its target and strikes it every damage interval. Hit to 0 it leaves its side's list
// and is destroyed; a dead fighter takes no more hits.
class WarriorObj final : public engine::Component, public IDamageAble {
public:
    // The first damage interval, seconds, and the shortest one.
    static constexpr float kDamageInterval = 1.0f;
    static constexpr float kMinDamageInterval = 0.1f;

    // ---- Configured: 0 attacker, otherwise defender.
    int type = 0;
    engine::Ref<engine::Animator> anim;

    // ---- State.
    float health = 0.0f;
    float damage = 0.0f;
    // The living fighters of the other side, set each frame by the battle.
    std::vector<engine::Ref<WarriorObj>> targets;
    engine::Ref<WarriorObj> currentTarget;
    WarriorState warriorState = WarriorState::Other;
    float timeDealDamage = 0.0f;
    float maxTimeDealDamage = kDamageInterval;

    void Damage(int _damage, std::string countrycode) override;
    void UpdateTarget(const std::vector<engine::Ref<WarriorObj>>& others) { targets = others; }
    // Shortens the damage interval by `_time`, never below 0.1 s.
    void SetTimeDealDamage(float _time);

protected:
    void Update() override;
};
