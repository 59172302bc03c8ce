/*
 * Moves one crowd member through a corner and keeps its heading in step with the track. Starting a
 * turn stores the corner's geometry and raises the member's turning flag; the per-frame step then
 * advances the clock, places the member on its arc and rotates it. When time runs out, the flag
 * drops and the new directions go into the shared status, from which straight running takes its
 * heading. Only the centre member passes progress on to the game flow.
 */
#include "runner/AllyTurningNavigator.h"

#include <algorithm>
#include <cmath>

#include "battle/CharacterAnimator.h"
#include "core/GameMaster.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"
#include "runner/AllyStatus.h"

namespace {

// Holds at `a` for t below 0 and at `b` above 1; the facing calculation depends on this during its
// first 0.2 seconds.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void AllyTurningNavigator::Start() {
    selfStatus = gameObject().GetComponent<AllyStatus>();
}

// Looks the status up on demand, so a turn can begin before Start has run.
AllyStatus* AllyTurningNavigator::Status() {
    if (!selfStatus) selfStatus = gameObject().GetComponent<AllyStatus>();
    return selfStatus.Get();
}

void AllyTurningNavigator::StartTurning(const glm::vec3& anchorPos, const glm::vec3& turningFromDirection,
                                        const glm::vec3& turningToDirection, const glm::vec3& turnNewRight,
                                        const glm::vec3& turnNewAnchor) {
    // The crowd components sit on the parent of the member. Without an AlliesController there, the
    // membership test is skipped; the movement and a living status are still required.
    engine::Transform* parent = transform().parent();
    AlliesMovement* movement = parent ? parent->gameObject().GetComponent<AlliesMovement>() : nullptr;
    const AlliesController* crowd = parent ? parent->gameObject().GetComponent<AlliesController>() : nullptr;
    AllyStatus* status = Status();
    // Only a member may turn: anything else would hand the game flow a missing crowd movement.
    if (!movement || !status || status->isDeath || (crowd && !crowd->IsMember(&gameObject()))) {
        engine::Log::Debug("AllyTurningNavigator: " + gameObject().name() + " is not in a crowd; no turn");
        return;
    }
    rotationAnchor = anchorPos;
    // Measured from where the member stands now, so each member follows its own arc and keeps its
    // lane through the corner.
    turningRadius = glm::distance(anchorPos, transform().position());
    fromDirection = turningFromDirection;
    toDirection = turningToDirection;
    newRightDirection = turnNewRight;
    newRunningPathAnchor = turnNewAnchor;
    turningFromUnityAngle = AlliesMovement::YawOf(fromDirection);
    turningToUnityAngle = AlliesMovement::YawOf(toDirection);
    status->turning = true;
    // Registered here because OnTurningOver reaches the movement through the game master to hand
    // over the new path anchor.
    if (GameMaster* master = GameMaster::Instance) master->alliesMovement = movement;
    movement->UpdateCrowdTurningStatus(glm::vec3(0.0f));
    currentTurningTime = 0.0f;
}

void AllyTurningNavigator::OnCrowdTurning() {
    AllyStatus* status = Status();
    if (!status) return;
    if (status->turning) {
        // The clock advances before the move, and the angle is clamped, so the last step lands
        // exactly on the end of the arc before the turn is closed.
        currentTurningTime += engine::Time::deltaTime();
        MoveCircularly();
        if (currentTurningTime >= turningTime) OnTurningOver();
    } else {
        MoveStraightAhead();
    }
    TurnDirection();
    if (!status->centerChar) return;
    GameMaster* master = GameMaster::Instance;
    if (!master) return;
    if (status->turning) {
        // The divisor is 1.08786 s, so the fraction reaches 1 there and goes slightly above 1
        // until the member's own turn ends.
        master->OnAlliesTurning(currentTurningTime / (turningTime - kCameraLead), fromDirection, toDirection);
    } else {
        master->OnAlliesMoving(true, false);
    }
}

void AllyTurningNavigator::MoveCircularly() {
    const float theta = glm::radians(std::clamp(currentTurningTime / turningTime, 0.0f, 1.0f) * 90.0f);
    const float r = turningRadius;
    const float s = r * std::sin(theta);
    const float c = r * std::cos(theta);
    glm::vec3 offset;
    // The offsets start at the side the member comes from: running +x into +z, it goes from (0,
    // -r) to (r, 0) in x and z. Comparisons are exact, so directions must be unit axis vectors;
    // other combinations leave the position unchanged. The two turns into the x axis assume an
    // approach along +z.
    if (toDirection.z == 1.0f && fromDirection.x == 1.0f) {
        offset = {s, 0.0f, -c};
    } else if (toDirection.z == 1.0f && fromDirection.x == -1.0f) {
        offset = {-s, 0.0f, -c};
    } else if (toDirection.z == 0.0f && toDirection.x == 1.0f) {
        offset = {-c, 0.0f, s};
    } else if (toDirection.z == 0.0f && toDirection.x == -1.0f) {
        offset = {c, 0.0f, s};
    } else {
        return;
    }
    transform().SetPosition(rotationAnchor + offset);
}

void AllyTurningNavigator::MoveStraightAhead() {
    const AllyStatus* status = selfStatus.Get();
    if (!status) return;
    transform().SetPosition(transform().position() + status->forwardDirection *
                                                         Utilities::CROWD_STANDARD_MOVING_SPEED *
                                                         engine::Time::deltaTime());
}

void AllyTurningNavigator::TurnDirection() {
    const AllyStatus* status = selfStatus.Get();
    if (!status || !status->turning) return;
    // This value is constant for a turn: 0.2 / 1.18786 is about 0.168, so from 0 to 90 degrees it
    // is about 15.2. The facing takes that yaw at once, holds it until 0.2 s, then turns evenly,
    // passing about 52.6 degrees at 0.694 s.
    const float jump = Lerp(turningFromUnityAngle, turningToUnityAngle, angleNormalizationTime / turningTime);
    const float yaw =
        Lerp(jump, turningToUnityAngle,
             (currentTurningTime - angleNormalizationTime) / (turningTime - angleNormalizationTime));
    transform().SetRotation(engine::EulerToQuat({0.0f, yaw, 0.0f}));
}

void AllyTurningNavigator::OnTurningOver() {
    AllyStatus* status = selfStatus.Get();
    if (!status) return;
    status->turning = false;
    // From the next frame, MoveStraightAhead carries the member along this new heading.
    status->forwardDirection = toDirection;
    status->rightDirection = newRightDirection;
    GameMaster* master = GameMaster::Instance;
    if (master && master->alliesMovement)
        master->alliesMovement->UpdateCrowdTurningStatus(newRunningPathAnchor);
    engine::Log::Debug(engine::Format("TURNING TESTING: \nTurning of {0} is over", gameObject().name()));
}
