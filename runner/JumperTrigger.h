#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// A jump pad: every crowd member that touches it jumps; the jump sound plays once per pad, and the
// running loop pauses for 1 s around it. Main thread only.
class JumperTrigger final : public engine::Component {
public:
    // Seconds the running loop stays silent after the pad's first contact.
    static constexpr double kRunningPause = 1.0;

    // False until the first contact.
    bool triggered = false;

    // A collider whose parent carries an `AllyJumping` makes that member jump.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Restarts the running loop after the pause.
    engine::Routine ResumeRunning();
};
