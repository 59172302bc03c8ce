// The tap-to-spawn bonus level's ending: the win and loss scenes, the interstitial and the end panel.
#include <string>

#include "battle/AllyLevelBonus.h"
#include "battle/BonusLevelController.h"
#include "battle/BossLevelBonus.h"
#include "battle/EnemyLevelBonus.h"
#include "battle/HeroAnimator.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "core/Saturating.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "runner/CameraController.h"
#include "runner/CoverExplosion.h"
#include "runner/LevelController.h"
#include "server/LogEventApi.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// Does nothing for a fighter that has no Animator in its children, so callers can pass whatever
// the lists hold.
void PlayState(engine::GameObject& fighter, std::string_view state) {
    if (auto* animator = fighter.GetComponentInChildren<engine::Animator>()) animator->Play(state);
}

bool ClosesTheAd(kalvo::sdk::AD_State state) {
    using kalvo::sdk::AD_State;
    return state == AD_State::AD_SHOW_FAIL || state == AD_State::AD_SHOW_MISS_CB ||
           state == AD_State::AD_CLOSE;
}

CameraController* Camera() {
    return GameMaster::Instance ? GameMaster::Instance->cameraController.Get() : nullptr;
}

void PlayOneShot(std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

}  // namespace

// Runs as a timeline of waits. On a loss the enemies in the attack zone shoot after 1 second, the
// run starts after 2, the ad is requested after 7 and the enemies are removed after 9. On a win
// the dance starts after 1.5 seconds, the camera scene after 3 and the ad after 8.
engine::Routine BonusLevelController::EndGame(bool isWin) {
    // The flag is static and outlives the controller, so without this reset an earlier ending
    // would keep this one's panel shut.
    endPanelOpened = false;
    // A lost level closes the bonus map without the win's reports.
    if (LevelController* builder = LevelController::Instance) {
        if (isWin) {
            builder->FinishBonus();
        } else {
            builder->EndBonusMap();
        }
    }
    if (GameMaster::Instance) GameMaster::Instance->gameStates = GAME_STATES::MENU;
    ShowTutorial(false);
    // Read once and carried across the waits, so the log entry and the ad request name the same
    // level even if the saved one changes in between.
    const int level = PlayerPrefsUtil::Level.Get();
    if (!isWin) {
        Myapi::LogEventApi::Instance().logLoseLevel(level, 2);
        LoseEndingStart();
        co_await engine::Wait(1.0);
        // Only the enemies in the attack zone shoot; the rest join in at RunToTheGate, which goes
        // through listAllEnemies.
        for (const auto& enemy : listEnemies)
            if (engine::GameObject* e = enemy.Get()) PlayState(*e, Utilities::SHOOT1_ANIMATION_NAME);
        co_await engine::Wait(1.0);
        RunToTheGate();
        co_await engine::Wait(5.0);
        ShowEndingAd(false, level);
        co_await engine::Wait(2.0);
        for (const auto& enemy : listAllEnemies)
            if (engine::GameObject* e = enemy.Get()) engine::Destroy(e);
        co_return;
    }
    Myapi::LogEventApi::Instance().logWinLevel(level, 2);
    WinEndingStart();
    co_await engine::Wait(1.5);
    PlayOneShot("winning", 1.0f);
    if (engine::GameObject* h = hero.Get())
        if (auto* animator = h->GetComponent<HeroAnimator>()) animator->OnDanceTrigger(true);
    // The hero is skipped because its dance was already triggered through HeroAnimator; the other
    // allies get the state played directly on their Animator.
    for (const auto& ally : listAllies)
        if (engine::GameObject* a = ally.Get(); a && a != hero.Get()) PlayState(*a, "Dance");
    co_await engine::Wait(1.5);
    if (CameraController* camera = Camera()) camera->BonusWinningScene();
    co_await engine::Wait(5.0);
    ShowEndingAd(true, level);
}

void BonusLevelController::LoseEndingStart() {
    // Without a barrier the enemies turn towards the controller's own position instead.
    const glm::vec3 facing = barrier ? barrier->transform().position() : transform().position();
    for (const auto& enemy : listEnemies)
        if (engine::GameObject* e = enemy.Get()) engine::Tweens::LookAt(e->transform(), facing, 1.0f);
    if (CameraController* camera = Camera()) camera->BonusLosingScene();
    if (auto* cover = gameObject().GetComponentInChildren<CoverExplosion>(true)) {
        cover->EnableColl();
    } else {
        engine::Log::Debug("checkplay: bonus level: no cover at the barrier");
    }
}

void BonusLevelController::RunToTheGate() {
    PlayOneShot("ExplosionBarrier", 0.7f);
    PlayOneShot("LoseBonus", 1.0f);
    if (explosion) explosion->SetActive(true);
    if (barrier) barrier->SetActive(false);
    const float gateZ = gate ? gate->transform().position().z : transform().position().z;
    // Covers every enemy that has not died, including those that had not reached the attack zone.
    // The turn begun in LoseEndingStart lasts 1 second and this runs 2 seconds after it, so Kill
    // does not cut it short.
    for (const auto& enemy : listAllEnemies) {
        engine::GameObject* e = enemy.Get();
        if (!e) continue;
        // A march still under way would pull against the run.
        engine::Tweens::Kill(e->transform());
        const auto* fighter = e->GetComponent<EnemyLevelBonus>();
        const bool boss = fighter && fighter->isBoss;
        if (auto* gunner = e->GetComponent<BossLevelBonus>()) {
            gunner->PlayRunAnimation();
        } else {
            PlayState(*e, Utilities::RUN_ANIMATION_NAME);
        }
        // The random spread keeps the crowd from arriving in one line, while the boss takes a
        // fixed 6 seconds. EndGame removes the enemies 5 + 2 = 7 seconds after the run starts,
        // which matches the slowest runner, so lengthening the range means lengthening those waits
        // too.
        engine::Tweens::MoveZ(e->transform(), gateZ, boss ? 6.0f : engine::Random::Range(5.0f, 7.0f));
    }
}

void BonusLevelController::WinEndingStart() {
    if (castle) castle->SetActive(false);
    // The list includes the hero. An entry without AllyLevelBonus is still turned but gets no idle
    // animation from here.
    for (const auto& ally : listAllies) {
        engine::GameObject* a = ally.Get();
        if (!a) continue;
        engine::Tweens::Rotate(a->transform(), {0.0f, -180.0f, 0.0f}, 0.5f);
        if (auto* fighter = a->GetComponent<AllyLevelBonus>()) fighter->PlayIdleAnim();
    }
}

void BonusLevelController::ShowEndingAd(bool isWin, int level) {
    auto* ads = kalvo::sdk::AdsHelper::Instance;
    const bool shown =
        ads && ads->showFull(false, SaturatingSub(level, 1), isWin ? "BonusLevel" : "BonnusLevel", true,
                             isWin ? &OnWinInterstitialDone : &OnLoseInterstitialDone);
    // A request that fails at once and also reports failure through the callback still opens one
    // panel, because both paths go through OpenEndPanelOnce.
    if (!shown) OpenEndPanelOnce(isWin);
}

void BonusLevelController::OpenEndPanelOnce(bool isWin) {
    if (endPanelOpened) return;
    // Set before the panel is requested, so a report arriving during that call already finds the
    // ending handled.
    endPanelOpened = true;
    if (UIController::Instance) UIController::Instance->OpenEndGamePanel(isWin, true);
}

// Static, like its win counterpart, so a late ad report needs no living controller; the result is
// fixed by which callback was handed to showFull.
void BonusLevelController::OnLoseInterstitialDone(kalvo::sdk::AD_State state) {
    if (ClosesTheAd(state)) OpenEndPanelOnce(false);
}

void BonusLevelController::OnWinInterstitialDone(kalvo::sdk::AD_State state) {
    if (ClosesTheAd(state)) OpenEndPanelOnce(true);
}
