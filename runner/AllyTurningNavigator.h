#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AllyStatus;
class CharacterAnimator;

// Carries one crowd member through a corner of the track: a quarter circle about the corner's
// rotation anchor in `turningTime`, with its facing turning to the new running direction. Started by
// the corner's detector, stepped by the crowd movement in each TURNING frame while the finger is
// held. Main thread only.
class AllyTurningNavigator final : public engine::Component {
public:
    // Seconds a member's turn lasts.
    static constexpr float turningTime = 1.18786f;
    // Seconds before the facing starts its even turn.
    static constexpr float angleNormalizationTime = 0.2f;
    // Degrees per second of an even quarter turn; nothing reads it.
    static constexpr float standardTurningSpeed = 90.0f / turningTime;
    // The camera's share of the turn ends this much earlier than the members' (seconds).
    static constexpr float kCameraLead = 0.1f;

    // The member's status, taken when first active.
    engine::Ref<AllyStatus> selfStatus;
    // Nothing reads these three.
    engine::Ref<CharacterAnimator> characterAnimator;
    glm::vec3 turningStartPoint{0.0f};
    bool isAnchorXPosGreater = false;
    // Centre of the member's quarter circle, and the member's distance from it when the turn began.
    glm::vec3 rotationAnchor{0.0f};
    float turningRadius = 0.0f;
    // Running and right directions before and after the turn, and the path anchor after it.
    glm::vec3 fromDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 toDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 newRightDirection{1.0f, 0.0f, 0.0f};
    glm::vec3 newRunningPathAnchor{0.0f};
    // Yaws of the two running directions, degrees.
    float turningFromUnityAngle = 0.0f;
    float turningToUnityAngle = 0.0f;
    // Seconds since the member's turn began.
    float currentTurningTime = 0.0f;

    // From the corner's detector: begins this member's turn about `anchorPos` and puts the crowd in
    // TURNING. Ignored (with a debug line) when the member is not in a crowd: a neutral soldier, a
    // dead member, a duel walker.
    void StartTurning(const glm::vec3& anchorPos, const glm::vec3& turningFromDirection,
                      const glm::vec3& turningToDirection, const glm::vec3& newRightDirection,
                      const glm::vec3& newRunningPathAnchor);
    // One TURNING frame with the finger held: along the quarter circle while turning (ending the
    // turn after `turningTime`), else straight ahead at standard speed; the centre member reports
    // to the game flow.
    void OnCrowdTurning();

protected:
    void Start() override;

private:
    [[nodiscard]] AllyStatus* Status();
    void MoveCircularly();
    void MoveStraightAhead();
    void TurnDirection();
    void OnTurningOver();
};
