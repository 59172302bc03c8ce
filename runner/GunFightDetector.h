#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AlliesController;
class AllyFightingHandler;

// The duel trigger of an enemy soldier standing on the track, on a trigger child of the soldier. The
// first crowd member's standard collider to reach it is sent to a duel with the soldier (see
// `AllyFightingHandler`), and the soldier steps back 3 units towards the crowd's rear; the detector
// starts at most one duel and removes its own object 1 s after its first contact with the crowd.
// Main thread only.
class GunFightDetector final : public engine::Component {
public:
    // Seconds from the first contact to the detector's removal.
    static constexpr double kRemovalDelay = 1.0;
    // How far the soldier steps back, and the step's speed factor on the crowd's standard speed.
    static constexpr float kStepBack = 3.0f;
    static constexpr float kStepSpeedFactor = 0.5f;

    // The crowd that touched it and the crowd's duel handler.
    engine::Ref<AlliesController> alliesController;
    engine::Ref<AllyFightingHandler> gunFightHandler;
    // Cleared once a duel is started.
    bool ready = true;

    // A collider of the crowd starts the duel (a member's standard collider) or only the removal.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StepBack(engine::GameObject& opponent);
    // Waits the removal delay, then plays the death sound and removes the detector's object.
    engine::Routine RemoveLater();
};
