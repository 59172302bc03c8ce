/*
 * Lifts one member along a jump arc computed from the time since take-off, not from an accumulated
 * speed. `StartJumping` resets the clock and sets the status flags, `Update` writes the height,
 * and `Land` clears the flags.
 */
#include "runner/AllyJumping.h"

#include "battle/CharacterAnimator.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "runner/AllyStatus.h"

// Height above y = 0. With gravity 10 and speed 5 it peaks at 1.25 after 0.5 s and returns to 0
// after 1 s.
float AllyJumping::HeightAt(float seconds, float speed) {
    return -0.5f * Utilities::JUMPTING_GRAVITY_MAGNITUDE * seconds * seconds + seconds * speed;
}

void AllyJumping::Start() {
    TakeStatusAndAnimator();
}

void AllyJumping::TakeStatusAndAnimator() {
    if (!allyStatus) allyStatus = gameObject().GetComponent<AllyStatus>();
    if (!selfAnimator) selfAnimator = gameObject().GetComponent<CharacterAnimator>();
}

void AllyJumping::StartJumping() {
    // A pad may start the jump before this member's first frame.
    TakeStatusAndAnimator();
    isJumping = true;
    jumpingTime = 0.0f;
    if (AllyStatus* status = allyStatus.Get()) {
        status->invulnerable = true;
        status->jumping = true;
    }
    if (CharacterAnimator* animator = selfAnimator.Get()) animator->OnFlipTrigger(false);
}

void AllyJumping::Update() {
    if (!isJumping) return;
    jumpingTime += engine::Time::deltaTime();
    float height = HeightAt(jumpingTime, startJumpingSpeed);
    // The height is also near zero just after take-off, so the minimum time keeps the jump from
    // ending at once.
    if (height < kLandingHeight && jumpingTime > kMinJumpTime) {
        Land();
        height = 0.0f;
    }
    // Only y is replaced, so x and z keep the crowd's motion.
    glm::vec3 position = transform().position();
    position.y = height;
    transform().SetPosition(position);
}

void AllyJumping::Land() {
    isJumping = false;
    if (AllyStatus* status = allyStatus.Get()) {
        status->invulnerable = false;
        status->jumping = false;
    }
    if (CharacterAnimator* animator = selfAnimator.Get()) animator->OnIdleTrigger(false);
}
