/*
 * Moves and steers the crowd each frame from touch input. Update picks a path by game state:
 * straight ahead in the pre-battle state, TurningFrame while members turn, otherwise normal or
 * boosted running. In running, SteeringInput turns dragged pixels into a pending sideways
 * distance, XAxisInput, and MoveHorizontally spends it within a speed limit and the fences while
 * leaning the members. Members and animators come from the AlliesController's lists, and its side
 * members must be current for the fences to work. UpdateCrowdTurningStatus switches between
 * running and turning through the GameMaster state that Update reads.
 */
#include "runner/AlliesMovement.h"

#include <algorithm>
#include <cmath>

#include "battle/CharacterAnimator.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Utilities.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/AllyStatus.h"
#include "runner/AllyTurningNavigator.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// Pending input at or below this takes the smallest cap and gain, at or above `kFullInput` the largest.
constexpr float kSmallInput = 0.05f;
constexpr float kFullInput = 1.0f;
// Below this share of the cap, a gain of 1 or more is taken at `kSlowStartGain` of its size.
constexpr float kSlowStartShare = 0.25f;
constexpr float kSlowStartGain = 0.8f;
// Lean: degrees per unit of pending input, its limits, and its turning rates in degrees per second.
constexpr float kLeanPerUnit = 60.0f;
constexpr float kMaxLean = 70.0f;
constexpr float kMinLean = 25.0f;
constexpr float kLeanRate = 120.0f;
constexpr float kLeanCrossingRate = 360.0f;
constexpr float kLeanDecayRate = 150.0f;
// The lean a reversed drag starts from.
constexpr float kReversalLean = 2.0f;

}  // namespace

void AlliesMovement::Awake() {
    Instance = this;
}

void AlliesMovement::OnDestroy() {
    // Only the current instance clears the pointer, so destroying an older component does not
    // unregister a newer one that has already taken its place.
    if (Instance == this) Instance = nullptr;
}

void AlliesMovement::Start() {
    OnReset();
    alliesController = gameObject().GetComponent<AlliesController>();
    const int sensitivity = PlayerPrefsUtil::sensitivity.Get();
    // SteeringInput divides by this value: zero would make the pending input infinite or
    // undefined, and a negative one would reverse the steering.
    if (sensitivity > 0) {
        kConvertPxtoWorldUnit = static_cast<float>(sensitivity);
    } else {
        engine::Log::Debug(
            engine::Format("AlliesMovement: sensitivity {0} is not positive; keeping {1} px per unit",
                           sensitivity, kConvertPxtoWorldUnit));
    }
    minsh = static_cast<float>(PlayerPrefsUtil::minVelocityHoz.Get());
    maxsh = static_cast<float>(PlayerPrefsUtil::maxVelocityHoz.Get());
    // The upper speed cap must exceed the lower one, or a stronger drag would not raise the cap in
    // IncreaseSpeed. Stored values of 8 and 8 become 8 and 9.
    if (minsh >= maxsh) maxsh = minsh + 1.0f;
    BindSliders();
}

void AlliesMovement::BindSliders() {
    if (!slHspeed) return;
    auto show = [](engine::Slider& slider) {
        engine::Transform* label = slider.transform().Find("Text");
        auto* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
        if (text) text->SetText(engine::Format("{0}", slider.value()));
    };
    auto bind = [this, show](engine::Ref<engine::Slider>& ref, float AlliesMovement::*field) {
        engine::Slider* slider = ref.Get();
        if (!slider) return;
        show(*slider);
        // The handler holds references instead of raw pointers and checks both before use, since
        // the slider's event can outlive this component. The member pointer selects which speed
        // field the slider writes.
        slider->onValueChanged.AddListener(
            [self = engine::Ref<AlliesMovement>(this), ref, field, show](float value) {
                AlliesMovement* movement = self.Get();
                engine::Slider* s = ref.Get();
                if (!movement || !s) return;
                movement->*field = value;
                show(*s);
            });
    };
    bind(slHspeed, &AlliesMovement::maxSpeedHori);
    bind(slds, &AlliesMovement::kIncreaseSpeedHori);
}

void AlliesMovement::OnReset() {
    // Running restarts along +z with yaw 0, and fence distances are measured from the world origin
    // again. Steering input and the boost are not touched.
    ForwardDirection = {0.0f, 0.0f, 1.0f};
    RightDirection = {1.0f, 0.0f, 0.0f};
    CurrentForwardUnityAngle = 0.0f;
    RunningPathAnchor = glm::vec3(0.0f);
    updatingDirection = true;
}

float AlliesMovement::YawOf(const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (length <= 0.0f) return 0.0f;
    // Rounding can push the ratio just past 1 or -1, where acos gives NaN, hence the clamp.
    // Direction (1, 0, 0) has cosine 0 and yields 90 degrees; (-1, 0, 0) yields -90.
    const float cosine = std::clamp(direction.z / length, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // The turn from forward towards +x is positive; straight back reads +180.
    return direction.x < 0.0f ? -angle : angle;
}

bool AlliesMovement::Held() const {
    if (!engine::Input::GetMouseButton(0)) return false;
    const engine::EventSystem* events = engine::EventSystem::current();
    // A press over a user interface element does not count as holding, so using a button neither
    // runs nor steers the crowd.
    return !(events && events->IsPointerOverGameObject());
}

void AlliesMovement::PlayRunning() {
    if (AudioManager* audio = AudioManager::Instance) audio->Play("Running", true);
}

void AlliesMovement::StopMusic() {
    if (AudioManager* audio = AudioManager::Instance) audio->Stop("Running");
}

void AlliesMovement::Update() {
    GameMaster* master = GameMaster::Instance;
    if (!master || master->isBonusLevel) return;
    // This state ignores touch: the crowd keeps running straight ahead while any remaining lean
    // unwinds.
    if (master->gameStates == GAME_STATES::ENDGAME && master->endgameStates == ENDGAME_STATES::PRE_BATTLE) {
        MoveVertically();
        DecreaseRotation();
        master->OnAlliesMoving(false, false);
        return;
    }
    const bool held = Held();
    if (master->gameStates == GAME_STATES::INGAME && master->ingameStates == INGAME_STATES::TURNING) {
        TurningFrame(held);
        return;
    }
    if (master->gameStates != GAME_STATES::INGAME || master->ingameStates != INGAME_STATES::USUAL_BEHAVIOR)
        return;

    const float x = engine::Input::mousePosition().x;
    if (engine::Input::GetMouseButtonDown(0)) {
        PlayRunning();
        XAxisInput = 0.0f;
        // Taking the current position as the reference makes the first difference zero. Otherwise
        // the distance from the previous touch would count as a drag and throw the crowd sideways.
        prePos = x;
        speedmoveHozi = 0.0f;
    } else if (engine::Input::GetMouseButtonUp(0)) {
        StopMusic();
        XAxisInput = 0.0f;
        isPlayRunningSound = false;
        speedmoveHozi = 0.0f;
        prePos = x;
    }
    if (!engine::Input::GetMouseButton(0)) {
        StopMusic();
        DecreaseRotation();
    }

    if (boosting) {
        MoveVertically();
        // A boosted crowd runs on without a touch; holding only adds steering, with the drag
        // scaled up by kModeSpeed.
        if (held) SteeringInput(kModeSpeed);
        // Boost time is added here, after the early returns above, so it stands still while the
        // crowd is turning.
        boostingTime += engine::Time::deltaTime();
        if (boostingTime >= Utilities::BOOSTING_DURATION) {
            kSpeedCurr = 1.0f;
            boosting = false;
            if (AlliesController* crowd = alliesController.Get()) crowd->UpdateCrowdImmortalityStatus(false);
        }
        master->OnAlliesMoving(true, true);
        return;
    }
    // Without a boost the crowd runs only while held. On release the members get their idle
    // trigger and no forward step is made.
    if (!held) {
        if (AlliesController* crowd = alliesController.Get()) {
            for (size_t i = 0; i < crowd->CharacterAnimators.size(); ++i)
                if (CharacterAnimator* animator = crowd->CharacterAnimators[i].Get())
                    animator->OnIdleTrigger(false);
        }
        DecreaseRotation();
        return;
    }
    MoveVertically();
    SteeringInput(1.0f);
    master->OnAlliesMoving(true, false);
}

void AlliesMovement::TurningFrame(bool held) {
    AlliesController* crowd = alliesController.Get();
    if (!held) {
        if (crowd) {
            for (size_t i = 0; i < crowd->CharacterAnimators.size(); ++i)
                if (CharacterAnimator* animator = crowd->CharacterAnimators[i].Get())
                    animator->OnIdleTrigger(false);
        }
        playsound = true;
        StopMusic();
        return;
    }
    if (!crowd) return;
    // The lists may differ in length while another subsystem edits them: each is read by its own size.
    for (size_t i = 0; i < crowd->AllyTurningNavigators.size() || i < crowd->CharacterAnimators.size(); ++i) {
        if (i < crowd->AllyTurningNavigators.size())
            if (AllyTurningNavigator* navigator = crowd->AllyTurningNavigators[i].Get())
                navigator->OnCrowdTurning();
        if (i < crowd->CharacterAnimators.size())
            if (CharacterAnimator* animator = crowd->CharacterAnimators[i].Get())
                animator->OnRunTrigger(false);
        // The release branch above sets playsound again, so the running sound starts once per
        // hold. Inside the loop, it also waits until there is an entry to turn.
        if (playsound) {
            playsound = false;
            PlayRunning();
        }
    }
}

void AlliesMovement::MoveVertically() {
    AlliesController* crowd = alliesController.Get();
    if (!crowd) return;
    const float speed =
        boosting ? Utilities::CROWD_BOOSTED_MOVING_SPEED : Utilities::CROWD_STANDARD_MOVING_SPEED;
    const float multiplier = boosting ? Utilities::ALLIES_BOOSTED_RUNNING_ANIMATION_MULTIPLIER
                                      : Utilities::ALLIES_NORMAL_RUNNING_ANIMATION_MULTIPLIER;
    // One step is computed for the whole crowd and scaled by frame time, so members keep their
    // spacing at any frame rate.
    const glm::vec3 step = ForwardDirection * speed * engine::Time::deltaTime();
    for (size_t i = 0; i < crowd->AlliesCrowd.size() || i < crowd->CharacterAnimators.size(); ++i) {
        if (i < crowd->AlliesCrowd.size())
            if (engine::GameObject* member = crowd->AlliesCrowd[i].Get())
                member->transform().SetPosition(member->transform().position() + step);
        if (i < crowd->CharacterAnimators.size()) {
            if (CharacterAnimator* animator = crowd->CharacterAnimators[i].Get()) {
                animator->ChangeAnimationSpeedMultiplier(
                    AnimationSpeedMultiplier::Running_Straight_Multiplier, multiplier);
                animator->OnRunTrigger(false);
            }
        }
    }
}

void AlliesMovement::SteeringInput(float factor) {
    const float x = engine::Input::mousePosition().x;
    // A rightward drag while leftward input is pending discards that input, so the old move is not
    // finished first. The lean restarts at 2 degrees on the old side, from where ChangeRotation
    // crosses zero at its faster rate. The branch below mirrors this.
    if (XAxisInput < -kcheckzero && x - prePos > kcheckpx) {
        currRotaion.y = -kReversalLean;
        XAxisInput = 0.0f;
        engine::Log::Debug("checkrun: change dir1");
    } else if (XAxisInput > kcheckzero && x - prePos < -kcheckpx) {
        currRotaion.y = kReversalLean;
        XAxisInput = 0.0f;
        engine::Log::Debug("checkrun: change dir2");
    }
    // Pixels become world units and add to what earlier frames left unspent: 30 px at 60 px per
    // unit and factor 1 adds 0.5. Moving prePos up afterwards makes each pixel count once.
    XAxisInput += (x - prePos) * factor / kConvertPxtoWorldUnit;
    prePos = x;
    if (std::fabs(XAxisInput) > kcheckzero) {
        MoveHorizontally();
    } else {
        ++count4DesreaseRot;
        if (count4DesreaseRot >= 1) DecreaseRotation();
    }
}

void AlliesMovement::IncreaseSpeed() {
    const float a = std::fabs(XAxisInput);
    float cap = 0.0f;
    float gain = 0.0f;
    if (a <= kSmallInput) {
        cap = minsh;
        gain = minksh;
    } else if (a >= kFullInput) {
        cap = maxsh;
        gain = maxksh;
    } else {
        // Between the two thresholds, cap and gain grow linearly with the input. With f = 0.5 and
        // caps of 4 and 10, the cap is 7. mindxin and maxndxin must differ, or this divides by
        // zero.
        const float f = (a - mindxin) / (maxndxin - mindxin);
        cap = minsh + (maxsh - minsh) * f;
        gain = minksh + (maxksh - minksh) * f;
    }
    maxSpeedHori = cap;
    kIncreaseSpeedHori = gain;
    const float limit = kSpeedCurr * cap;
    // A speed already above the limit, as when the input has shrunk, is not lowered here; a new
    // press or a release resets it to zero.
    if (speedmoveHozi < limit) {
        // With gain 2, cap 8 and speed 1, the speed is below a quarter of the cap, so it rises by
        // 1.6 to 2.6; the next call adds the full 2.
        const bool slowStart = gain >= 1.0f && speedmoveHozi < kSlowStartShare * cap;
        speedmoveHozi += slowStart ? kSlowStartGain * gain : gain;
        speedmoveHozi = std::min(speedmoveHozi, limit);
    }
}

void AlliesMovement::MoveHorizontally() {
    count4DesreaseRot = 0;
    IncreaseSpeed();
    const float stepSize = PlayerPrefsUtil::IsMoveFollowATouch.Get() == 1
                               ? PlayerPrefsUtil::maxMoveWhen1.Get()
                               : speedmoveHozi * engine::Time::deltaTime();
    // The lean target must be taken before the step is subtracted, so that it reflects the whole
    // pending input and not the remainder.
    CalculateRotation();

    float d = 0.0f;
    // At most one step is spent per call and the rest waits: 0.5 pending with a steady step of 0.2
    // moves 0.2, 0.2 and then 0.1.
    if (std::fabs(XAxisInput) > stepSize) {
        d = XAxisInput > 0.0f ? stepSize : -stepSize;
        XAxisInput -= d;
    } else {
        d = XAxisInput;
        XAxisInput = 0.0f;
    }

    // Fences: the outermost member on the side of the step stops on the limit. The sideways
    // coordinate is measured along RightDirection from the path anchor.
    const bool fenced = RightDirection == glm::vec3(1, 0, 0) || RightDirection == glm::vec3(0, 0, -1) ||
                        RightDirection == glm::vec3(0, 0, 1);
    AlliesController* crowd = alliesController.Get();
    if (fenced && crowd && d != 0.0f) {
        engine::GameObject* outer = d < 0.0f ? crowd->leftChar.Get() : crowd->rightChar.Get();
        if (outer) {
            const float side = glm::dot(outer->transform().position() - RunningPathAnchor, RightDirection);
            const float limit = d < 0.0f ? -leftRightCheckingRange : leftRightCheckingRange;
            const bool reaches = d < 0.0f ? side + d <= limit : side + d >= limit;
            if (reaches) {
                // The step is cut so that the outer member lands on the limit. With a range of 5
                // and that member at 4.8, a step of 0.4 becomes 0.2; at 5.3 it becomes -0.3 and
                // brings the crowd back. Pending input is dropped so it does not keep pushing
                // against the fence.
                d = limit - side;
                XAxisInput = 0.0f;
                currRotaion.y *= 0.5f;
            }
        }
    }
    if (std::fabs(XAxisInput) <= kcheckzero) XAxisInput = 0.0f;
    ChangeRotation();

    if (!crowd) return;
    // The lean is added to the yaw of the running direction: 30 degrees of lean on a path at 90
    // degrees turns the members to 120.
    const glm::quat lean = engine::EulerToQuat(currRotaion + glm::vec3(0.0f, CurrentForwardUnityAngle, 0.0f));
    const glm::vec3 step = d * RightDirection;
    for (size_t i = 0; i < crowd->AlliesCrowd.size(); ++i) {
        engine::GameObject* member = crowd->AlliesCrowd[i].Get();
        if (!member) continue;
        member->transform().SetPosition(member->transform().position() + step);
        member->transform().SetLocalRotation(lean);
    }
}

void AlliesMovement::CalculateRotation() {
    if (std::fabs(XAxisInput) <= kcheckzero) {
        CurrRotationY = 0.0f;
        return;
    }
    // Small inputs are raised to a visible lean and large ones are capped: 0.2 gives 12 and
    // becomes 25, 0.5 gives 30 and stays, 2 gives 120 and becomes 70.
    const float t = kLeanPerUnit * XAxisInput;
    if (t > kMaxLean) {
        CurrRotationY = kMaxLean;
    } else if (t < -kMaxLean) {
        CurrRotationY = -kMaxLean;
    } else if (XAxisInput > 0.0f && t < kMinLean) {
        CurrRotationY = kMinLean;
    } else if (XAxisInput < 0.0f && t > -kMinLean) {
        CurrRotationY = -kMinLean;
    } else {
        CurrRotationY = t;
    }
}

void AlliesMovement::ChangeRotation() {
    const float y = currRotaion.y;
    const float target = CurrRotationY;
    // A lean on the wrong side is undone three times as fast. From -2 towards 30, a 0.01 s frame
    // adds 3.6 and reaches 1.6; the next adds only 1.2.
    const bool crossing = (y > 0.0f && target < 0.0f) || (y < 0.0f && target > 0.0f);
    const float step = (crossing ? kLeanCrossingRate : kLeanRate) * engine::Time::deltaTime();
    currRotaion.y = y < target ? std::min(y + step, target) : std::max(y - step, target);
}

void AlliesMovement::DecreaseRotation() {
    float& y = currRotaion.y;
    if (y == 0.0f) return;
    const float step = kLeanDecayRate * engine::Time::deltaTime();
    // The bound at zero stops the lean from swinging to the other side: 10 degrees less a step of
    // 15 gives 0, not -5.
    y = y > 0.0f ? std::max(y - step, 0.0f) : std::min(y + step, 0.0f);
    ApplyLean();
}

void AlliesMovement::ApplyLean() {
    AlliesController* crowd = alliesController.Get();
    if (!crowd) return;
    const glm::quat lean = engine::EulerToQuat(currRotaion + glm::vec3(0.0f, CurrentForwardUnityAngle, 0.0f));
    for (size_t i = 0; i < crowd->AlliesCrowd.size(); ++i)
        if (engine::GameObject* member = crowd->AlliesCrowd[i].Get())
            member->transform().SetLocalRotation(lean);
}

void AlliesMovement::StartBoosting() {
    if (speedWarpFX) speedWarpFX->SetActive(true);
    StartRoutine(DisableSpeedFX());
    // This reaches the members listed now; those who join later get their invulnerability in
    // UpdateCrowdMembers, which reads the boosting flag.
    if (AlliesController* crowd = alliesController.Get()) crowd->UpdateCrowdImmortalityStatus(true);
    boosting = true;
    boostingTime = 0.0f;
    // This factor raises the sideways speed limit in IncreaseSpeed until Update sets it back to 1
    // at the end of the boost.
    kSpeedCurr = kModeSpeed;
}

engine::Routine AlliesMovement::DisableSpeedFX() {
    co_await engine::Wait(Utilities::BOOSTING_DURATION);
    if (speedWarpFX) speedWarpFX->SetActive(false);
}

void AlliesMovement::UpdateCrowdTurningStatus(const glm::vec3& newRunningPathAnchor) {
    AlliesController* crowd = alliesController.Get();
    if (!crowd || crowd->AlliesCrowd.empty()) return;
    if (updatingDirection && !crowd->AlliesStatus.empty()) {
        // The last member in the list speaks for the crowd: its directions become the ones used
        // for running, steering and fences, and the yaw is derived from them.
        if (const AllyStatus* last = crowd->AlliesStatus.back().Get()) {
            ForwardDirection = last->forwardDirection;
            RightDirection = last->rightDirection;
            CurrentForwardUnityAngle = YawOf(ForwardDirection);
        }
    }
    const bool anyTurning =
        std::any_of(crowd->AlliesStatus.begin(), crowd->AlliesStatus.end(),
                    [](const engine::Ref<AllyStatus>& status) { return status && status->turning; });
    GameMaster* master = GameMaster::Instance;
    if (anyTurning) {
        // One turning member is enough to hold the whole crowd in this state, in which Update
        // calls TurningFrame and skips forward running and steering.
        if (master) master->ingameStates = INGAME_STATES::TURNING;
        return;
    }
    // The new anchor is adopted only when nobody is turning any more, so fence distances switch to
    // the new path together with the return to normal running.
    RunningPathAnchor = newRunningPathAnchor;
    if (master) master->ingameStates = INGAME_STATES::USUAL_BEHAVIOR;
}
