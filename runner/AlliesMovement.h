#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

class AlliesController;

// The crowd's input and motion, on the crowd's root beside `AlliesController`. Holding the finger
// (outside interface elements) runs every member along the crowd's running direction; dragging
// steers the crowd sideways with a speed-limited step kept between the path's fences; members lean
// into the steering. A boost pad makes the crowd run faster, and by itself, for 4.2 s. During a turn
// the members' turning navigators move them. Reports every frame of the run to `GameMaster`.
// Several rules count frames, so they depend on the frame rate. Main thread only.
class AlliesMovement final : public engine::Component {
public:
    // The scene's crowd movement: set in Awake, cleared in OnDestroy.
    static inline AlliesMovement* Instance = nullptr;

    // The crowd on the same object, taken when first active.
    engine::Ref<AlliesController> alliesController;
    // Nothing reads it.
    engine::Touch touchInput;
    // A boost is running, and seconds since it began.
    bool boosting = false;
    float boostingTime = 0.0f;
    // The crowd's running direction, its right, and the running direction's yaw in degrees.
    glm::vec3 ForwardDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 RightDirection{1.0f, 0.0f, 0.0f};
    float CurrentForwardUnityAngle = 0.0f;
    // A point on the middle line of the current straight.
    glm::vec3 RunningPathAnchor{0.0f};
    // Turn events copy the last member's directions into the crowd's.
    bool updatingDirection = true;
    // How far either side of the middle line the outermost members may go, world units.
    float leftRightCheckingRange = 7.0f;
    // Current sideways speed (units/s), its cap, and the speed gained per sideways step.
    float speedmoveHozi = 0.0f;
    float maxSpeedHori = 12.5f;
    float kIncreaseSpeedHori = 1.0f;
    // Pixels of finger travel per world unit (replaced from save data when first active).
    float kConvertPxtoWorldUnit = 45.0f;
    // Factor on the sideways cap during a boost, and the factor in force.
    float kModeSpeed = 1.5f;
    // Dead zone of pending sideways input (units) and reverse finger travel (pixels) that cancels it.
    float kcheckzero = 0.005f;
    float kcheckpx = 2.0f;
    float kSpeedCurr = 1.0f;
    // Pending sideways travel not yet carried out, world units (negative: to the left).
    float XAxisInput = 0.0f;
    // Finger x of the previous frame, pixels.
    float prePos = -10000.0f;
    // Lean of the members in degrees, added to the running yaw (only y changes), and its target.
    glm::vec3 currRotaion{0.0f};
    float CurrRotationY = 0.0f;
    // Optional tuning sliders for `maxSpeedHori` and `kIncreaseSpeedHori`.
    engine::Ref<engine::Slider> slHspeed;
    engine::Ref<engine::Slider> slds;
    // Cleared on release; nothing reads it.
    bool isPlayRunningSound = false;
    // Speed-lines effect shown during a boost (configured, may be unset).
    engine::Ref<engine::GameObject> speedWarpFX;
    // The running sound is to be restarted when the finger is held again during a turn.
    bool playsound = false;
    // Frames without a sideways step since the last one.
    int count4DesreaseRot = 0;
    // Smallest and largest sideways gain per step and cap (caps replaced from save data).
    float minksh = 0.8f;
    float maxksh = 2.0f;
    float minsh = 11.0f;
    float maxsh = 16.0f;
    // Pending input at which gain and cap begin and end growing.
    float mindxin = 0.05f;
    float maxndxin = 1.0f;

    // Back to the start of a track: world forward and right, yaw 0, anchor at the origin, turn
    // events update the crowd's direction. Leaves a running boost as it is.
    void OnReset();
    // Starts (or restarts) a boost: faster, invulnerable, running by itself for 4.2 s.
    void StartBoosting();
    // From the turning navigators: copies the last member's directions (when `updatingDirection`);
    // TURNING while any member turns, else the path anchor becomes `newRunningPathAnchor` and the
    // crowd runs straight again. Nothing while the crowd is empty.
    void UpdateCrowdTurningStatus(const glm::vec3& newRunningPathAnchor);

    // The steps of one frame, public for the turning navigators and tests.
    // Every member runs one frame along `ForwardDirection` at the standard or boosted speed.
    void MoveVertically();
    // The finger's sideways travel since last frame, times `factor`, becomes pending input, and a
    // sideways step is taken (or the lean decays).
    void SteeringInput(float factor);
    // One sideways step towards the pending input, cut at the fences.
    void MoveHorizontally();
    // Sets the sideways cap and gain for the pending input and gains speed once.
    void IncreaseSpeed();
    // The target lean for the pending input.
    void CalculateRotation();
    // Moves the lean towards its target.
    void ChangeRotation();
    // Lets the lean decay towards zero.
    void DecreaseRotation();

    // The yaw of `direction` in degrees: the signed angle from world forward about world up, in
    // (−180, 180].
    [[nodiscard]] static float YawOf(const glm::vec3& direction);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] bool Held() const;
    void TurningFrame(bool held);
    void BindSliders();
    void ApplyLean();
    void PlayRunning();
    void StopMusic();
    // Hides the speed lines `BOOSTING_DURATION` after the boost that started it.
    engine::Routine DisableSpeedFX();
};
