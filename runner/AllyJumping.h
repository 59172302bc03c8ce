#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AllyStatus;
class CharacterAnimator;

// The jump of one crowd member over a gap, on every member's root. A jump pad starts it; each frame
// the member's world height follows a parabola under `Utilities::JUMPTING_GRAVITY_MAGNITUDE` while
// the crowd movement keeps moving it across. The member is invulnerable from take-off to landing.
// Landing clears `invulnerable` even during a boost. Main thread only.
class AllyJumping final : public engine::Component {
public:
    // The jump ends at the first frame past this many seconds whose height is below kLandingHeight.
    static constexpr float kMinJumpTime = 0.6f;
    static constexpr float kLandingHeight = 0.1f;

    // The member's status and animator, taken when first active.
    engine::Ref<AllyStatus> allyStatus;
    engine::Ref<CharacterAnimator> selfAnimator;
    // A jump is running, and seconds since it began.
    bool isJumping = false;
    float jumpingTime = 0.0f;
    // Upward speed at take-off, world units per second (configured).
    float startJumpingSpeed = 26.0f;

    // Starts (or restarts) the jump: invulnerable and jumping, flip animation. From the jump pad, for
    // each member whose collider enters it.
    void StartJumping();
    // The height of the jump `seconds` after take-off for a take-off speed `speed`, world units.
    [[nodiscard]] static float HeightAt(float seconds, float speed);

protected:
    void Start() override;
    void Update() override;

private:
    void TakeStatusAndAnimator();
    void Land();
};
