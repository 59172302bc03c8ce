#pragma once

#include "battle/BattleController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// The scene's end-of-level dispatcher: the trigger volumes at the end of the track call it, it sets
// the game's end-of-level state and starts the right ending (the castle battle of the laid map, or
// the final-bonus chest while a bonus map is played). One in the scene. Main thread only.
class EndgameController final : public engine::Component {
public:
    // The scene's dispatcher: set at creation, cleared when destroyed.
    static inline EndgameController* Instance = nullptr;

    // The castle battle of the laid map (written by the map laying right after it places the castle).
    engine::Ref<BattleController> battleController;
    // Nothing reads it.
    bool isBonusScene = false;

    // First castle detector or the final-bonus trigger: ENDGAME / PRE_BATTLE, then the castle's
    // OnPreBattle on a normal level ("play_level_bonus" below −1), else the chest's deployment.
    void OnPreBattle();
    // Second castle detector: DEPLOYMENT_STARTED, then the castle's two target updates and its
    // OnBattleStart with `allyCrowdAnchor`.
    void OnBattleStart(engine::Transform* allyCrowdAnchor);

protected:
    void Awake() override;
    void OnDestroy() override;
};
