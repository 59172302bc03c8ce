/*
 * Writes the follow target's position and the virtual camera's angles, offset and field of view,
 * step by step while the crowd moves or turns and through tweens in the closing scenes. Both
 * per-frame calls pass through FollowCenter. The battle, gate, win and lose scenes differ only in
 * the numbers they give PlaySceneMove, while the bonus scenes tween to fixed points and launch the
 * field-of-view routine when their tween starts. A missing camera or target skips the work that
 * depends on it.
 */
#include "runner/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/GameMaster.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "runner/AlliesController.h"
#include "runner/AlliesMovement.h"

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kLeft{-1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
// Directions come from content as unit axes; this absorbs float noise in their components.
constexpr float kDirectionTolerance = 1e-3f;
// How long the field-of-view sequence lives, and how long the widening takes, seconds.
constexpr float kLerpFOVLifetime = 2.0f;
constexpr float kLerpFOVWidening = 1.0f;

// Each component is compared on its own: with the tolerance 0.001, (0.9995, 0, 0) still counts as
// right, while a diagonal direction matches no axis.
[[nodiscard]] bool Is(const glm::vec3& direction, const glm::vec3& axis) {
    return glm::all(glm::lessThanEqual(glm::abs(direction - axis), glm::vec3(kDirectionTolerance)));
}

[[nodiscard]] bool IsSideways(const glm::vec3& direction) {
    return Is(direction, kLeft) || Is(direction, kRight);
}

// The game flow's reference comes first; the static instance is used when there is no game master
// or its reference is unset. The result can still be null, so callers must check it.
[[nodiscard]] AlliesMovement* Movement() {
    GameMaster* master = GameMaster::Instance;
    AlliesMovement* movement = master ? master->alliesMovement.Get() : nullptr;
    return movement ? movement : AlliesMovement::Instance;
}

}  // namespace

// The horizontal part points against the run: running left, (-1, 0, 0), gives (16, 14, 0), which
// puts the camera 16 units behind the crowd on the +x side.
glm::vec3 CameraController::OffsetFor(const glm::vec3& direction) {
    if (Is(direction, kLeft)) return {kFollowDistance, kFollowHeight, 0.0f};
    if (Is(direction, kRight)) return {-kFollowDistance, kFollowHeight, 0.0f};
    return {0.0f, kFollowHeight, -kFollowDistance};
}

// Advances along the running axis only and takes the other horizontal coordinate from the anchor,
// which brings the target back onto the path's line. With target x 40, forward x -1 and ahead 15,
// the point's x is 25.
glm::vec3 CameraController::ScenePoint(const glm::vec3& target, const glm::vec3& forward,
                                       const glm::vec3& anchor, float ahead, float height) {
    if (std::abs(forward.x) > kDirectionTolerance) return {target.x + ahead * forward.x, height, anchor.z};
    return {anchor.x, height, target.z + ahead};
}

engine::GameObject* CameraController::CenterMember() const {
    const AlliesController* crowd = alliesController.Get();
    if (!crowd) {
        const GameMaster* master = GameMaster::Instance;
        crowd = master ? master->alliesController.Get() : nullptr;
    }
    return crowd ? crowd->CenterChar() : nullptr;
}

bool CameraController::FollowCenter() {
    engine::GameObject* centre = CenterMember();
    engine::GameObject* target = followingTarget.Get();
    if (!centre || !target) return false;
    const glm::vec3 position = centre->transform().position();
    target->transform().SetPosition({position.x, 0.0f, position.z});
    return true;
}

void CameraController::OnAlliesMoving() {
    FollowCenter();
}

void CameraController::OnAlliesTurning(float currentLerp, const glm::vec3& fromDirection,
                                       const glm::vec3& newForwardDirection) {
    const float t = std::clamp(currentLerp, 0.0f, 1.0f);
    const float fromYaw = AlliesMovement::YawOf(fromDirection);
    const float toYaw = AlliesMovement::YawOf(newForwardDirection);
    // A plain linear blend that does not look for the shorter way round, so the two yaws must
    // differ by the turn itself: 0 to -90 passes -45 halfway, whereas 0 to 270 would swing through
    // 135.
    const float yaw = fromYaw + (toYaw - fromYaw) * t;
    FollowCenter();
    engine::VirtualCamera* camera = cinemachineVirtual.Get();
    if (!camera) return;
    // Pitch and roll are read back from the camera, so a pitch set before the turn survives it.
    const glm::vec3 euler = camera->transform().eulerAngles();
    camera->transform().SetEulerAngles({euler.x, yaw, euler.z});
    // The first branch covers a turn out of a sideways run, the second a turn into one, which
    // starts from the forward offset whatever the old direction was. Any other pair leaves the
    // offset alone. Halfway from forward to left the offset is (8, 14, -8).
    if (Is(newForwardDirection, kForward) && IsSideways(fromDirection)) {
        camera->followOffset = glm::mix(OffsetFor(fromDirection), OffsetFor(kForward), t);
    } else if (IsSideways(newForwardDirection)) {
        camera->followOffset = glm::mix(OffsetFor(kForward), OffsetFor(newForwardDirection), t);
    }
}

void CameraController::OnReset() {
    // Damping goes to zero before the target jumps to the origin, so the camera takes the jump
    // without easing towards it.
    if (engine::VirtualCamera* camera = cinemachineVirtual.Get()) camera->damping = glm::vec3(0.0f);
    if (engine::GameObject* target = followingTarget.Get()) target->transform().SetPosition(glm::vec3(0.0f));
    // The draw is made even when no snow effect is set, so the generator advances equally in both
    // cases.
    const bool snow = engine::Random::Range(0, 100) < kSnowChancePercent;
    if (engine::GameObject* effect = snowEffect.Get()) effect->SetActive(snow);
}

void CameraController::PlaySceneMove(float ahead, float height, float targetSeconds, float pitch,
                                     float rotationSeconds) {
    // Without a movement component the scene plays as a run along +z through the origin with yaw
    // 0. The end point is worked out once, from where the target stands at the call, so a scene
    // started during another tween is measured from that intermediate position.
    const AlliesMovement* movement = Movement();
    const glm::vec3 forward = movement ? movement->ForwardDirection : kForward;
    const glm::vec3 anchor = movement ? movement->RunningPathAnchor : glm::vec3(0.0f);
    const float yaw = movement ? movement->CurrentForwardUnityAngle : 0.0f;
    if (engine::GameObject* target = followingTarget.Get()) {
        const glm::vec3 point = ScenePoint(target->transform().position(), forward, anchor, ahead, height);
        engine::Tweens::Move(target->transform(), point, targetSeconds);
    }
    if (engine::VirtualCamera* camera = cinemachineVirtual.Get())
        engine::Tweens::Rotate(camera->transform(), {pitch, yaw, 0.0f}, rotationSeconds);
}

void CameraController::RecordBattleScene() {
    PlaySceneMove(15.0f, 10.0f, 1.5f, 23.0f, 1.5f);
}

void CameraController::ShottingGateScene() {
    PlaySceneMove(25.0f, 0.0f, 3.0f, 20.0f, 3.0f);
}

void CameraController::RecordWinningScene() {
    // The camera's rotation lasts half a second longer than the target's move.
    PlaySceneMove(-8.0f, -10.0f, 3.5f, -10.0f, 4.0f);
}

void CameraController::RecordLoseScene() {
    PlaySceneMove(12.0f, -5.0f, 2.0f, 10.0f, 2.0f);
}

void CameraController::BonusWinningScene() {
    engine::GameObject* target = followingTarget.Get();
    if (!target) return;
    // This point is absolute, unlike those of PlaySceneMove, so the crowd's position and direction
    // do not affect it. The callback holds a reference instead of a bare this because it runs
    // later, when the controller may be gone.
    engine::Tweens::Move(target->transform(), {0.0f, -5.0f, 7.0f}, 3.0f)
        .OnStart([self = engine::Ref<CameraController>(this)] {
            CameraController* controller = self.Get();
            if (!controller) return;
            controller->LerpFOV();
            if (engine::VirtualCamera* camera = controller->cinemachineVirtual.Get())
                engine::Tweens::Rotate(camera->transform(), {5.0f, 0.0f, 0.0f}, 3.0f);
        });
}

void CameraController::BonusLosingScene() {
    engine::GameObject* target = followingTarget.Get();
    if (!target) return;
    engine::Tweens::Move(target->transform(), {0.0f, 12.0f, 0.0f}, 3.0f)
        .OnStart([self = engine::Ref<CameraController>(this)] {
            if (CameraController* controller = self.Get()) controller->LerpFOV();
        });
}

void CameraController::LerpFOV() {
    StartRoutine(LerpFOVRoutine());
}

engine::Routine CameraController::LerpFOVRoutine() {
    float elapsed = 0.0f;
    while (elapsed < kLerpFOVLifetime) {
        elapsed += engine::Time::deltaTime();
        // The minimum stops the widening at its end value: 0.5 s in, the view is 75 + 15 * 0.5 =
        // 82.5 degrees, and from 1 s on it is 90. The remaining second writes 90 again each frame,
        // which holds the view there.
        if (engine::VirtualCamera* camera = cinemachineVirtual.Get())
            camera->fieldOfView = kBonusFieldOfView + kBonusFieldOfViewWidening *
                                                          std::min(elapsed, kLerpFOVWidening) /
                                                          kLerpFOVWidening;
        co_await engine::NextFrame();
    }
}

void CameraController::LateUpdate() {
    if (!rotating) return;
    if (engine::VirtualCamera* camera = cinemachineVirtual.Get())
        camera->transform().SetEulerAngles(rotation);
}
