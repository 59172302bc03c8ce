#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"

// A fragile wall: its rigid body is freed of all constraints 0.5 s after it is first active, and
// when a soldier's standard collider touches its trigger the wall's object is deactivated and the
// body knocked away by an impulse. The soldier that touches its "Fragile Obstacle Standard Collider"
// dies whatever its invulnerability (see `AllyCollidingHandler`). Main thread only.
class FragileObstacle final : public engine::Component {
public:
    // Seconds before the body is freed.
    static constexpr double kReleaseDelay = 0.5;
    // The knock given to the body, newton-seconds.
    static constexpr glm::vec3 kKnock{0.0f, 1.0f, 5.0f};

    // The obstacle's rigid body (configured).
    engine::Ref<engine::Rigidbody> rig;

    // A soldier's standard collider ("NeutralStandardCollider") knocks the wall away.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;

private:
    // Waits 0.5 s, then frees the body; ends when the wall is hidden or destroyed.
    engine::Routine ReleaseConstraints();
};
