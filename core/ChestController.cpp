/*
 * Takes one chest through spin-in, tap and reveal under two flags: canOpen is set when the spin
 * ends and cleared by the tap, opening is set by the tap and cleared by the reveal. The tap lowers
 * the room's counters and pays at once, while the clip's event, registered in Awake, later calls
 * OpenReward, which changes the display alone. OnDisable brings the model back and hides the
 * coins, so the next showing starts with a closed chest.
 */
#include "core/ChestController.h"

#include "core/AudioManager.h"
#include "core/ChestPanelController.h"
#include "core/RewardedOffer.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using rewarded_offer::ChildOf;
using rewarded_offer::SetShown;

namespace {

constexpr float kModelScale = 100.0f;
// The hop's height below the chest's `distance`.
constexpr float kHopDepth = 80.0f;
constexpr float kHopShare = 2.5f;
constexpr float kTurnDelayShare = 0.3f;
constexpr float kOpenVolume = 0.7f;

}  // namespace

void ChestController::Awake() {
    RegisterMethod("OpenReward", [this] { OpenReward(); });
}

void ChestController::OnEnable() {
    canOpen = false;
    opening = false;
    if (engine::GameObject* image = ChildOf(item, 0)) image->SetActive(false);
    SetShown(OpenEffect, false);
    if (engine::Animator* animator = anim.Get()) animator->Play("Rotate");
    StartRoutine(SpinIn());
}

void ChestController::OnDisable() {
    SetShown(chest, true);
    SetShown(reward, false);
    canOpen = false;
}

engine::Routine ChestController::SpinIn() {
    if (engine::GameObject* model = chest.Get()) {
        engine::Transform& shape = model->transform();
        shape.SetLocalScale(glm::vec3(0.0f));
        shape.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        shape.SetLocalScale(glm::vec3(kModelScale));
        // With the default distance of 10 the hop goes to 10 - 80 = -70 and back, each leg taking
        // 0.4 / 2.5 = 0.16 s.
        engine::Tweens::LocalMoveY(shape, distance - kHopDepth, scaleTime / kHopShare)
            .SetEase(engine::Ease::OutCirc)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
    // By default this is 0.4 × 0.3 = 0.12 s, which with the 1 s turn makes up the 1.12 s before a
    // tap counts.
    co_await engine::Wait(scaleTime * kTurnDelayShare);
    // The model is looked up again because it may have gone during the wait.
    if (engine::GameObject* model = chest.Get())
        engine::Tweens::LocalRotate(model->transform(), {0.0f, 360.0f, 0.0f}, rotateTime,
                                    engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::InOutQuint);
    co_await engine::Wait(rotateTime);
    canOpen = true;
}

ChestPanelController* ChestController::Room() const {
    return gameObject().GetComponentInParent<ChestPanelController>(true);
}

void ChestController::OnTap() {
    ChestPanelController* room = Room();
    if (!canOpen || !room || room->currentkey <= 0) return;
    canOpen = false;
    opening = true;
    // Both counters drop before the room is refreshed, because UpdateDisplayPanelChest picks the
    // buttons from these two values.
    --room->currentkey;
    --room->currentChest;
    room->UpdateDisplayPanelChest();
    room->DisplayCurrentKey();
    if (engine::Animator* animator = anim.Get()) animator->Play("Open");
    SetShown(OpenEffect, true);
    if (itemName.empty())
        room->TotalReward(coinReward, {});
    else
        room->TotalReward(0, itemName);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("OpenChest", kOpenVolume);
}

void ChestController::OpenReward() {
    if (!opening) return;
    opening = false;
    SetShown(chest, false);
    if (!itemName.empty()) {
        SetShown(item, true);
        if (engine::GameObject* image = ChildOf(item, 0)) {
            if (auto* picture = image->GetComponent<engine::Image>())
                picture->SetSprite(kOutfitIconPath + itemName);
            image->SetActive(true);
        }
        // An outfit chest stops here, so no coin text is set and no coin effects are sent.
        return;
    }
    SetShown(reward, true);
    if (engine::GameObject* text = ChildOf(reward, 1))
        if (auto* caption = text->GetComponent<engine::Text>()) caption->SetText(std::to_string(coinReward));
    StartRoutine(SendCoinEffects());
}

engine::Routine ChestController::SendCoinEffects() {
    float sent = 0.0f;
    for (const float at : kCoinFXTimes) {
        // The listed times count from the reveal, so each wait is the gap since the previous
        // effect, 0.25 s in all three cases.
        co_await engine::Wait(at - sent);
        sent = at;
        if (coinFX) engine::Instantiate(coinFX, &transform());
    }
}
