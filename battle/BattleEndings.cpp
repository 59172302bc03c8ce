/*
 * Plays the end of a castle battle as coroutines that start tweens or animator triggers and then
 * wait while they run. On a win, the storming sequence hands over to two sequences on the same
 * controller: one takes crowd members from index 1 up, the other only member 0, so they can
 * overlap without driving the same fighter. The loss sequence moves the enemy crowd alone. No
 * sequence waits on a tween itself: the waits are matched to the tween lengths by hand, so a
 * changed duration means checking the wait that follows it.
 */
#include "battle/BattleEndings.h"

#include <algorithm>
#include <vector>

#include "battle/BaseEnemyObj.h"
#include "battle/BattleController.h"
#include "battle/CharacterAnimator.h"
#include "core/AudioManager.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/CameraController.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

using Records = BattleController::RecordList;

// The yaw that faces the camera: back along the running direction.
glm::vec3 TowardsCamera() {
    return {0.0f, BattleController::RunningYaw() + 180.0f, 0.0f};
}

// Calls `act` on the animators from index `first` on; passing 1 leaves out the hero at index 0.
// Members that are gone or have no animator are skipped without shifting the others' indices.
void ForEachAnimator(const Records& side, size_t first, void (*act)(CharacterAnimator&, bool), bool flag) {
    for (size_t i = first; i < side.size(); ++i)
        if (CharacterAnimator* animator = BattleController::AnimatorOf(side[i].Get())) act(*animator, flag);
}

void Idle(CharacterAnimator& a, bool f) {
    a.OnIdleTrigger(f);
}
void Shoot(CharacterAnimator& a, bool f) {
    a.OnShoot1Trigger(f);
}
void Dance(CharacterAnimator& a, bool f) {
    a.OnDanceTrigger(f);
}

void PlayMusic(std::string_view clip, bool loop) {
    if (AudioManager* audio = AudioManager::Instance) audio->Play(clip, loop);
}

void PlayEffect(std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

void Show(const BattleController::ObjectRef& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

// Below level 7 no random number is drawn and the wait is 5 s. From 7 on, a draw of 40 still gives
// 5 s and a draw of 41 gives 4 s.
double BattleEndings::WinAdWait(int level) {
    if (level < kShortWaitFromLevel) return 5.0;
    return engine::Random::Range(0, 100) <= 40 ? 5.0 : 4.0;
}

engine::Routine BattleEndings::InvadeCastle(BattleController& battle) {
    // The level has already been advanced: remainder 1 means a boss level was just won.
    if (PlayerPrefsUtil::Level.Get() % 3 == 1) {
        // A stored level of 4 lands here: 4 % 3 is 1, and level 3 was the one just won.
        ForEachAnimator(battle.allyCrowd, 0, Idle, false);
        co_await engine::Wait(kBossLevelPause);
    } else {
        co_await engine::Wait(kLevelPause);
    }

    PlayMusic("FinishWinApplause", false);
    if (CameraController* camera = battle.Camera()) camera->ShottingGateScene();
    // The same figure drives the move tweens and the wait after them, so the two stay in step when
    // the standard speed changes.
    const float runSeconds = kStormDistance / Utilities::CROWD_STANDARD_MOVING_SPEED;
    const glm::vec3 ahead = BattleController::RunningDirection() * kStormDistance;
    for (const auto& ref : battle.allyCrowd) {
        BaseEnemyObj* ally = ref.Get();
        if (!ally) continue;
        if (CharacterAnimator* animator = BattleController::AnimatorOf(ally)) animator->OnRunTrigger(false);
        // The target is relative to each ally's own position, so the crowd keeps its shape while
        // it runs.
        engine::Tweens::Move(ally->transform(), ally->transform().position() + ahead, runSeconds);
    }
    // Resumes one aiming time before the run ends, so the turn towards the gate and the shoot
    // trigger fall into the last stretch of the run.
    co_await engine::Wait(runSeconds - Utilities::ENDGAME_AIMING_TIME);

    if (battle.gateAnchor) {
        const glm::vec3 aim = battle.gateAnchor->transform().position();
        for (const auto& ref : battle.allyCrowd) {
            BaseEnemyObj* ally = ref.Get();
            if (!ally) continue;
            glm::vec3 level = aim;
            // Aiming at the ally's own height keeps the turn about the vertical axis; the anchor's
            // real height would tilt the body.
            level.y = ally->transform().position().y;
            engine::Tweens::LookAt(ally->transform(), level, Utilities::ENDGAME_AIMING_TIME);
        }
    }
    ForEachAnimator(battle.allyCrowd, 0, Shoot, false);
    // Counted from the shoot trigger, not from the end of the turn that is still in progress.
    co_await engine::Wait(kGateShooting);

    Show(battle.gate, false);
    Show(battle.gateExplosion, true);
    PlayEffect("ExplosionWood", 0.7f);
    // Both are started on the controller and not awaited, so this sequence ends here while they
    // run side by side.
    battle.StartRoutine(AlliesDance(battle));
    battle.StartRoutine(ThrowKing(battle));
}

engine::Routine BattleEndings::AlliesDance(BattleController& battle) {
    for (size_t i = 1; i < battle.allyCrowd.size(); ++i) {
        BaseEnemyObj* ally = battle.allyCrowd[i].Get();
        if (!ally) continue;
        if (CharacterAnimator* animator = BattleController::AnimatorOf(ally)) animator->OnIdleTrigger(true);
        engine::Tweens::Rotate(ally->transform(), TowardsCamera(), Utilities::ENDGAME_AIMING_TIME);
    }
    // Matches the length of the turn, so the dance is triggered once the allies face the camera.
    co_await engine::Wait(Utilities::ENDGAME_AIMING_TIME);
    ForEachAnimator(battle.allyCrowd, 1, Dance, battle.syncDancing);
}

engine::Routine BattleEndings::ThrowKing(BattleController& battle) {
    constexpr float kGateMoveSeconds = 1.0f;
    constexpr float kGateTurnSeconds = 2.0f;
    constexpr double kEnterSeconds = 2.0;
    constexpr float kTurnSeconds = 0.1f;
    constexpr float kDanceMoveSeconds = 0.75f;
    constexpr double kDanceSettle = 0.25;

    PlayEffect("winning", 0.7f);
    // Kept as a reference that is resolved again at each use, because the hero may vanish during a
    // wait or before a tween callback runs. With an empty crowd the camera, music and interstitial
    // still follow.
    const BattleController::RecordRef heroRef = battle.allyCrowd.empty() ? nullptr : battle.allyCrowd[0];
    if (BaseEnemyObj* hero = heroRef.Get()) {
        if (CharacterAnimator* animator = BattleController::AnimatorOf(hero)) animator->OnRunTrigger(false);
        engine::Transform& body = hero->transform();
        if (battle.gatePath.size() >= 2 && battle.gatePath[0] && battle.gatePath[1]) {
            const glm::vec3 door = battle.gatePath[0]->transform().position();
            const glm::vec3 inside = battle.gatePath[1]->transform().position();
            // Two legs of 1 s, to the door and then inside, fill the 2 s of kEnterSeconds. The
            // turn starts with the first leg and lasts over both.
            engine::Tweens::Move(body, door, kGateMoveSeconds)
                .SetEase(engine::Ease::Linear)
                .OnStart([heroRef, inside] {
                    if (BaseEnemyObj* h = heroRef.Get()) {
                        glm::vec3 level = inside;
                        level.y = h->transform().position().y;
                        engine::Tweens::LookAt(h->transform(), level, kGateTurnSeconds);
                    }
                })
                .OnComplete([heroRef, inside] {
                    if (BaseEnemyObj* h = heroRef.Get())
                        engine::Tweens::Move(h->transform(), inside, kGateMoveSeconds);
                });
        } else {
            engine::Log::Debug("checkplay: castle '" + battle.gameObject().name() + "' has no gate path");
        }
        if (engine::Transform* child = body.GetChild(1)) child->gameObject().SetActive(false);
    }
    co_await engine::Wait(kEnterSeconds);

    if (CameraController* camera = battle.Camera()) camera->RecordWinningScene();
    PlayMusic("FireworksApplause", true);
    Show(battle.winningEffect, true);
    if (BaseEnemyObj* hero = heroRef.Get()) {
        engine::Transform& body = hero->transform();
        // Stops what is left of the entry tweens before the jump; a leftover move or turn would go
        // on writing the transform and pull the hero off the new spot.
        engine::Tweens::Kill(body);
        if (battle.kingSpawnAnchor) body.SetPosition(battle.kingSpawnAnchor->transform().position());
        engine::Tweens::Rotate(body, TowardsCamera(), kTurnSeconds);
        if (battle.heroDanceAnchor)
            engine::Tweens::Move(body, battle.heroDanceAnchor->transform().position(), kDanceMoveSeconds);
        if (CharacterAnimator* animator = BattleController::AnimatorOf(hero))
            animator->OnDanceTrigger(battle.syncDancing);
    }
    // Covers only 0.25 s of the 0.75 s move; the rest runs inside the next wait, which is at least
    // 4 s. With a 5 s wait the interstitial comes 5.25 s after the jump.
    co_await engine::Wait(kDanceSettle);

    co_await engine::Wait(WinAdWait(PlayerPrefsUtil::Level.Get()));
    battle.ShowEndingInterstitial(true);
}

engine::Routine BattleEndings::EnemiesDance(BattleController& battle) {
    constexpr float kTurnSeconds = Utilities::ENDGAME_AIMING_TIME / 3.0f;
    for (const auto& ref : battle.enemyCrowd)
        if (BaseEnemyObj* enemy = ref.Get())
            engine::Tweens::Rotate(enemy->transform(), TowardsCamera(), kTurnSeconds);
    // The same length as the turn, so no enemy is told to dance while still turning.
    co_await engine::Wait(kTurnSeconds);
    ForEachAnimator(battle.enemyCrowd, 0, Dance, battle.syncDancing);
    co_await engine::Wait(kEnemyDanceSeconds);
    battle.ShowEndingInterstitial(false);
}

engine::Routine BattleEndings::followenemyDance(BattleController& battle) {
    const CameraController* controller = battle.Camera();
    engine::VirtualCamera* camera = controller ? controller->cinemachineVirtual.Get() : nullptr;
    if (!camera) co_return;
    // Held across frames in place of the raw pointer, so that a camera destroyed meanwhile ends
    // the sequence.
    const engine::Ref<engine::VirtualCamera> cameraRef(camera);
    const glm::vec3 euler = camera->transform().localEulerAngles();
    // Raw angles lie in [0, 360): a pitch of 350 is −10, which moves up to 10 the short way.
    const float startPitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    const glm::vec3 startOffset = camera->followOffset;
    double elapsed = 0.0;
    while (elapsed < kFollowEnemySeconds) {
        co_await engine::NextFrame();
        engine::VirtualCamera* live = cameraRef.Get();
        if (!live) co_return;
        elapsed += engine::Time::deltaTime();
        // Capped at 1 so that a long last frame still lands on the end values: 1.9 s plus a 0.3 s
        // frame gives 2.2 / 2, taken as 1.
        const float t = static_cast<float>(std::min(elapsed / kFollowEnemySeconds, 1.0));
        // Read afresh each frame so that only the pitch is overwritten and yaw and roll keep their
        // current values. From a start of −10 the pitch passes 0 at t = 0.5.
        glm::vec3 angles = live->transform().localEulerAngles();
        angles.x = startPitch + (kFollowEnemyPitch - startPitch) * t;
        live->transform().SetLocalEulerAngles(angles);
        live->followOffset.y = startOffset.y + (kFollowEnemyHeight - startOffset.y) * t;
        live->followOffset.z = startOffset.z + (kFollowEnemyDepth - startOffset.z) * t;
    }
}
