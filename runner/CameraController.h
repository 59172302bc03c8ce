#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/VirtualCamera.h"

class AlliesController;
class AlliesMovement;

// Drives the scene's virtual follow camera during a run and in the scenes that close a level: keeps
// `followingTarget` under the crowd's centre member while it runs, turns the camera and swings its
// follow offset about the crowd during turns, and plays the tweened camera moves of the castle
// battle, the gate shooting, the win, the loss and the bonus level's end. The waiting pose before a
// run is written by the game flow directly. Main thread only.
class CameraController final : public engine::Component {
public:
    // The camera sits this far behind the crowd and this far above the target, world units.
    static constexpr float kFollowDistance = 16.0f;
    static constexpr float kFollowHeight = 14.0f;
    // Chance in percent that a run shows the falling snow.
    static constexpr int kSnowChancePercent = 60;
    // Field of view at the start of the bonus scene moves and how far it widens, degrees.
    static constexpr float kBonusFieldOfView = 75.0f;
    static constexpr float kBonusFieldOfViewWidening = 15.0f;

    // ---- Configured.
    // The virtual camera driven here.
    engine::Ref<engine::VirtualCamera> cinemachineVirtual;
    // The point the camera follows.
    engine::Ref<engine::GameObject> followingTarget;
    // The crowd, whose centre member the target stays under (the game flow's crowd when unset).
    engine::Ref<AlliesController> alliesController;
    // Falling-snow effect attached to the camera; may be unset.
    engine::Ref<engine::GameObject> snowEffect;
    // Developer switch: while set, the camera's rotation is forced to `rotation` after every
    // per-frame step, scene moves included.
    bool rotating = false;
    // Euler angles in degrees forced while `rotating` is set.
    glm::vec3 rotation{0.0f};

    // Every frame the crowd moves (from the game flow): the target goes under the centre member
    // (its height 0); nothing when the crowd has no centre member.
    void OnAlliesMoving();
    // Every frame of a turn (from the game flow), with the turn's progress `currentLerp` (clamped to
    // 0..1 here) and its directions: turns the camera's yaw, moves the target under the centre
    // member and swings the follow offset between the two directions' offsets.
    void OnAlliesTurning(float currentLerp, const glm::vec3& fromDirection,
                         const glm::vec3& newForwardDirection);
    // Before each run (from the game flow): damping 0 on every axis, target at the origin, and the
    // snow shown on 60 draws in 100 of the engine's random (one draw per call).
    void OnReset();

    // Castle battle deployment: target up and ahead, pitch 23, over 1.5 s.
    void RecordBattleScene();
    // Gate shooting (castle won, final-bonus chest): target 25 ahead on the ground, pitch 20, 3 s.
    void ShottingGateScene();
    // Win (king thrown, final-bonus chest): target back and below, pitch −10, 3.5 s and 4 s.
    void RecordWinningScene();
    // Castle battle lost: target ahead and below, pitch 10, 2 s.
    void RecordLoseScene();
    // End of a won bonus level: target to (0, −5, 7) in 3 s; when that starts, the view widens and
    // the camera turns to (5, 0, 0) in 3 s.
    void BonusWinningScene();
    // End of a lost bonus level: target to (0, 12, 0) in 3 s; the view widens when that starts.
    void BonusLosingScene();
    // Starts the timed widening of the field of view from 75 to 90 degrees over 1 s; the sequence
    // resumes every frame and ends 2 s after it began (or when this object is hidden).
    void LerpFOV();

    // The follow offset for a running direction: forward, left and right have their own; any other
    // direction reads the forward one.
    [[nodiscard]] static glm::vec3 OffsetFor(const glm::vec3& direction);
    // The target point of a scene move: from the target's position `target`, the crowd's running
    // direction `forward` and path anchor `anchor`, `ahead` units along the run at height `height`
    // (a run along z is always taken as +z).
    [[nodiscard]] static glm::vec3 ScenePoint(const glm::vec3& target, const glm::vec3& forward,
                                              const glm::vec3& anchor, float ahead, float height);

protected:
    void LateUpdate() override;

private:
    // Tweens the target to the scene point and the camera to (pitch, running yaw, 0).
    void PlaySceneMove(float ahead, float height, float targetSeconds, float pitch, float rotationSeconds);
    // The crowd's centre member, or null.
    [[nodiscard]] engine::GameObject* CenterMember() const;
    // Moves the target to (centre.x, 0, centre.z); false when there is no centre or target.
    bool FollowCenter();
    // The field of view widening; resumes each frame.
    engine::Routine LerpFOVRoutine();
};
