#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AlliesController;

// The duels of the crowd, on the crowd's root. A member sent to a duel leaves the crowd at once (the
// run ends there if it was the last), walks up to its opponent and turns to it; when a walk ends the
// oldest waiting pair (not necessarily the pair whose walk ended) shoots, and both die 1 s later.
// Main thread only.
class AllyFightingHandler final : public engine::Component {
public:
    // Distance before the opponent where the member stops, and the walk's speed factor on the
    // crowd's standard speed.
    static constexpr float kStopDistance = 10.0f;
    static constexpr float kWalkSpeedFactor = 1.8f;
    // Seconds from the shots to the deaths.
    static constexpr double kShootingTime = 1.0;
    // The turn to the opponent ends this many seconds before the walk.
    static constexpr float kTurnLead = 0.1f;

    // The crowd on the same object, taken when first active.
    engine::Ref<AlliesController> alliesController;
    // Members sent to a duel and their opponents, oldest first, in the same order.
    std::deque<engine::Ref<engine::GameObject>> triggeredAllies;
    std::deque<engine::Ref<engine::GameObject>> triggeredEnemies;

    // From a soldier's duel detector: `triggeredAlly` (a member) leaves the crowd and walks up to
    // `opponent`.
    void OnGunFightDetected(engine::GameObject& opponent, engine::GameObject& triggeredAlly);
    // When a member's walk ends: the oldest waiting pair shoots and dies 1 s later.
    void PlayFightingAnimation();

protected:
    void Start() override;

private:
    [[nodiscard]] AlliesController* Crowd();
    // Waits the shooting time, then both die; ends with the crowd's root.
    engine::Routine DieAfterShots(engine::Ref<engine::GameObject> member,
                                  engine::Ref<engine::GameObject> opponent);
};
