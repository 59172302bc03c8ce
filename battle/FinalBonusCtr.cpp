/*
 * Plays the end of a bonus map on a fixed timeline. `DeployAlly` collects the crowd's records,
 * lays out one point per record, sends the members there and starts `ChestSequence`. Counted from
 * that start, the members shoot at 2 s, the chest bursts at 4 s, the dance begins at 6 s and the
 * ad is asked for at 9 s. `CountCoins` runs beside the sequence from the burst on, and `counting`
 * with `coinsCounted` lets `PayTheRest` finish its work if the object is disabled or destroyed.
 * The ad's callback and the sequence both open the panel through `OpenEndPanelOnce`.
 */
#include "battle/FinalBonusCtr.h"

#include <cmath>
#include <string>

#include "battle/BaseEnemyObj.h"
#include "battle/CharacterAnimator.h"
#include "battle/ChestBonusController.h"
#include "core/AudioManager.h"
#include "core/GameMaster.h"
#include "core/GameStates.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/Saturating.h"
#include "core/UIController.h"
#include "core/Utilities.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "runner/AlliesController.h"
#include "runner/CameraController.h"
#include "runner/LevelController.h"
#include "sdk/GameHelper.h"

using kalvo::sdk::PlayerPrefsUtil;

namespace {

// A member closer than this to its point (a move time of 0 or less) is placed at once.
constexpr float kMoveLead = 0.2f;

CharacterAnimator* AnimatorOf(engine::GameObject& member) {
    return member.GetComponent<CharacterAnimator>();
}

CameraController* Camera() {
    return GameMaster::Instance ? GameMaster::Instance->cameraController.Get() : nullptr;
}

void PlayOneShot(std::string_view clip, float volume) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot(clip, volume);
}

bool ClosesTheAd(kalvo::sdk::AD_State state) {
    using kalvo::sdk::AD_State;
    return state == AD_State::AD_SHOW_FAIL || state == AD_State::AD_SHOW_MISS_CB ||
           state == AD_State::AD_CLOSE;
}

}  // namespace

void FinalBonusCtr::Awake() {
    Instance = this;
}

void FinalBonusCtr::OnDisable() {
    PayTheRest();
}

void FinalBonusCtr::OnDestroy() {
    // Harmless after `OnDisable` has already paid: that call cleared `counting`, so this one
    // returns at once.
    PayTheRest();
    // Another chest may have taken `Instance` in its own `Awake`; its entry has to stay.
    if (Instance == this) Instance = nullptr;
}

// With anchor x 0 and row size 8, a row runs 0, -1.5, +1.5, … up to +7.5 and stops at -9, so it
// holds 11 points and a twelfth member opens the next row 1.5 further back. Off centre, the nearer
// edge ends the row for both sides: anchor x 3 gives 8 points, from -3 to 7.5, and stops at 9. A
// count of 0 or less gives no points.
std::vector<glm::vec3> FinalBonusCtr::LineUp(const glm::vec3& anchor, float rowSize, int count) {
    std::vector<glm::vec3> points;
    bool warned = false;
    for (int row = 0; static_cast<int>(points.size()) < count; ++row) {
        const float z = anchor.z - kLineUpSpacing * static_cast<float>(row);
        for (int k = 0; static_cast<int>(points.size()) < count; ++k) {
            // Columns centre first, then left and right in turn: 0, −1, +1, −2, +2, …
            const int column = (k + 1) / 2 * (k % 2 == 1 ? -1 : 1);
            const float x = anchor.x + kLineUpSpacing * static_cast<float>(column);
            // Written as a negated `<=` so that a NaN counts as too far; a plain `>` would be
            // false for NaN and put the whole crowd in one row.
            if (!(std::abs(x) <= rowSize)) {
                // A row that is too wide ends here, but its centre point is laid regardless: a row
                // without a point would leave the size unchanged and the outer loop would not end.
                if (k > 0) break;
                if (!warned) {
                    engine::Log::Debug("checkplay: final bonus: line-up anchor x " +
                                       std::to_string(anchor.x) + " lies beyond row size " +
                                       std::to_string(rowSize) + "; one member per row");
                    warned = true;
                }
                points.emplace_back(x, 0.0f, z);
                break;
            }
            points.emplace_back(x, 0.0f, z);
        }
    }
    return points;
}

void FinalBonusCtr::DeployAlly() {
    if (GameMaster* master = GameMaster::Instance) master->endgameStates = ENDGAME_STATES::DEPLOYMENT_STARTED;
    alliesCrowd.clear();
    const GameMaster* master = GameMaster::Instance;
    if (const AlliesController* crowd = master ? master->alliesController.Get() : nullptr)
        for (const auto& member : crowd->AlliesCrowd)
            if (engine::GameObject* m = member.Get())
                if (auto* record = m->GetComponent<BaseEnemyObj>()) alliesCrowd.emplace_back(record);
    const glm::vec3 anchor =
        deployingAnchorAlly ? deployingAnchorAlly->transform().position() : transform().position();
    // Needs the filled list, as its size is the number of points. Members without a BaseEnemyObj
    // were skipped above, so record i and point i belong together.
    deployingPositionsAlly = LineUp(anchor, rowSizeAlly, static_cast<int>(alliesCrowd.size()));
    MoveToLineUp();
    if (CameraController* camera = Camera()) camera->ShottingGateScene();
    StartRoutine(ChestSequence());
}

void FinalBonusCtr::MoveToLineUp() {
    const glm::vec3 target = chest ? chest->transform().position() : transform().position();
    for (std::size_t i = 0; i < alliesCrowd.size() && i < deployingPositionsAlly.size(); ++i) {
        BaseEnemyObj* record = alliesCrowd[i].Get();
        // A member gone since the list was built leaves its point empty; the others keep theirs.
        if (!record) continue;
        engine::Transform& body = record->transform();
        const glm::vec3 point = deployingPositionsAlly[i];
        // Walking time at the crowd's speed, less 0.2 s. A walk of 0.2 s or less comes out at zero
        // or below, which is no usable tween time, hence the direct placement.
        const float seconds =
            glm::distance(body.position(), point) / Utilities::CROWD_STANDARD_MOVING_SPEED - kMoveLead;
        if (seconds <= 0.0f) {
            body.SetPosition(point);
        } else {
            engine::Tweens::Move(body, point, seconds);
        }
        // The line-up faces +z, towards the chest.
        glm::vec3 to = target - point;
        // The direction is taken from the point where the member will stand, so it is right on
        // arrival even though the turn happens now.
        to.y = 0.0f;
        if (glm::dot(to, to) > 1e-6f) body.SetRotation(glm::quatLookAt(glm::normalize(-to), {0, 1, 0}));
    }
}

void FinalBonusCtr::ForEachMember(const std::function<void(engine::GameObject&)>& action) const {
    for (const auto& record : alliesCrowd)
        if (BaseEnemyObj* r = record.Get()) action(r->gameObject());
}

engine::Routine FinalBonusCtr::ChestSequence() {
    // The flag is static and outlives a chest, so without this reset a second bonus map would not
    // get its end panel.
    endPanelOpened = false;
    co_await engine::Wait(2.0);
    if (AudioManager* audio = AudioManager::Instance) audio->Stop("");
    const glm::vec3 target = chest ? chest->transform().position() : transform().position();
    ForEachMember([&](engine::GameObject& member) {
        engine::Tweens::LookAt(member.transform(), target, 0.2f);
        if (CharacterAnimator* animator = AnimatorOf(member)) animator->OnShoot1Trigger(false);
    });
    co_await engine::Wait(2.0);
    if (GameMaster* master = GameMaster::Instance) master->gameStates = GAME_STATES::MENU;
    if (auto* burst = chest ? chest->GetComponent<ChestBonusController>() : nullptr) {
        burst->ChestDestroy();
    } else {
        engine::Log::Debug("checkplay: final bonus: no chest to burst");
    }
    kalvo::sdk::GameHelper::Vibrate(kalvo::sdk::Type_vibreate::Vib_Max);
    PlayOneShot("Explosion1", 1.0f);
    PlayOneShot("CoinDrop", 0.5f);
    // Started, not awaited: 300 coins at 5 a frame take 60 frames, and the scene goes on
    // meanwhile.
    StartRoutine(CountCoins());
    ForEachMember([](engine::GameObject& member) {
        if (CharacterAnimator* animator = AnimatorOf(member)) animator->OnIdleTrigger(false);
        engine::Tweens::Rotate(member.transform(), {0.0f, 180.0f, 0.0f}, Utilities::ENDGAME_AIMING_TIME);
    });
    if (CameraController* camera = Camera()) camera->RecordWinningScene();
    co_await engine::Wait(2.0);
    PlayOneShot("WinningBonus", 1.0f);
    ForEachMember([](engine::GameObject& member) {
        if (CharacterAnimator* animator = AnimatorOf(member)) animator->OnDanceTrigger(true);
    });
    if (LevelController* builder = LevelController::Instance) builder->FinishBonus();
    co_await engine::Wait(3.0);
    // When `showFull` returns true, opening the panel is left to `OnInterstitialDone`; with no ads
    // object or a false result no ad is awaited, so the panel opens here.
    auto* ads = kalvo::sdk::AdsHelper::Instance;
    if (!ads || !ads->showFull(false, SaturatingSub(PlayerPrefsUtil::Level.Get(), 1), "BonnusLevel", true,
                               &OnInterstitialDone))
        OpenEndPanelOnce();
}

engine::Routine FinalBonusCtr::CountCoins() {
    counting = true;
    while (coinsCounted < kChestCoins) {
        const int step = std::min(kCoinsPerFrame, kChestCoins - coinsCounted);
        // The share is booked and paid before the routine suspends, so an interruption at the wait
        // leaves `coinsCounted` exact. It is not reset here, so a second run on the same chest
        // adds nothing.
        coinsCounted += step;
        if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(step);
        co_await engine::NextFrame();
    }
    counting = false;
}

void FinalBonusCtr::PayTheRest() {
    // False before the burst and after a full count, so a chest that goes at those times pays
    // nothing more.
    if (!counting) return;
    counting = false;
    // A count stopped at 120 pays the remaining 180 here.
    const int rest = kChestCoins - coinsCounted;
    coinsCounted = kChestCoins;
    if (rest > 0)
        if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(rest);
}

void FinalBonusCtr::OpenEndPanelOnce() {
    if (endPanelOpened) return;
    endPanelOpened = true;
    if (UIController::Instance) UIController::Instance->OpenEndGamePanel(true, true);
}

void FinalBonusCtr::OnInterstitialDone(kalvo::sdk::AD_State state) {
    if (ClosesTheAd(state)) OpenEndPanelOnce();
}
