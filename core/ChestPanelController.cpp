/*
 * Resets the room when it is enabled, fills the chests, and then reacts to two counters that the
 * chests lower on each tap. ResetRoom has to run before FillChests, which continues from the
 * reveal time it sets, and the keys are handed out after both because the reset zeroes them.
 * Running out of keys sets end; a rewarded ad clears it again and gives new keys. keysOffered ties
 * a grant to an offer on screen, while adShowOut blocks a second request during a show.
 */
#include "core/ChestPanelController.h"

#include <array>

#include "core/ButtonController.h"
#include "core/GameMaster.h"
#include "core/KeyDisplay.h"
#include "core/OutfitDraw.h"
#include "core/PlayerStats.h"
#include "core/RewardedOffer.h"
#include "engine/core/Transform.h"
#include "engine/media/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Random.h"
#include "runner/DirectionalLightController.h"
#include "sdk/AnalyticCommonParam.h"

using kalvo::sdk::AD_State;
using rewarded_offer::ChildOf;
using rewarded_offer::SetShown;

namespace {

// The upper bound of Range is exclusive, so the added 1 lets 149 be drawn.
int DrawCoins() {
    return engine::Random::Range(ChestPanelController::kMinCoins, ChestPanelController::kMaxCoins + 1);
}

}  // namespace

void ChestPanelController::OnEnable() {
    TurnLight();
    ResetRoom();
    FillChests();
    currentkey = kRoomKeys;
    // The player's keys are exchanged for the room's own count, and the taps spend only that
    // count.
    if (PlayerStats* stats = PlayerStats::Instance) stats->currentKeys = 0;
    DisplayCurrentKey();
}

void ChestPanelController::TurnLight() const {
    const GameMaster* master = GameMaster::Instance;
    DirectionalLightController* light = master ? master->directionalLightController.Get() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!light || !camera) return;
    const bool lookingBack = camera->transform().eulerAngles().y >= kBackYaw;
    light->transform().SetEulerAngles(lookingBack ? glm::vec3{150.0f, 70.0f, 0.0f}
                                                  : glm::vec3{30.0f, 30.0f, 0.0f});
}

void ChestPanelController::ResetRoom() {
    // Chests have to be inactive first, because RevealAfter shows them by activation and that is
    // what starts their spin-in.
    for (const auto& chest : chests)
        if (ChestController* shown = chest.Get()) shown->gameObject().SetActive(false);
    itemPosition = -1;
    time = kFirstReveal;
    currentkey = 0;
    end = false;
    adShowOut = false;
    keysOffered = false;
    if (engine::GameObject* holder = Canvas.Get())
        if (auto* canvas = holder->GetComponent<engine::Canvas>())
            canvas->worldCamera = engine::Camera::main();
    if (engine::GameObject* button = getMoreKeysButton.Get()) {
        if (auto* press = button->GetComponent<ButtonController>())
            press->CallFunc = [self = engine::Ref<ChestPanelController>(this)] {
                if (ChestPanelController* room = self.Get()) room->WatchAdToGetMoreKeys();
            };
        button->SetActive(false);
    }
    SetKeysShown(true);
    SetShown(continueButton, false);
    SetShown(skipButton, false);
}

void ChestPanelController::FillChests() {
    currentChest = static_cast<int>(chests.size());
    // With nine chests the index runs from 0 to 8.
    itemPosition = engine::Random::Range(0, currentChest);
    itemReward.reset();
    // The outfit stays empty without stats, with unlockAllItems set or with nothing left to draw;
    // the chest at itemPosition then gets coins like the others.
    if (const PlayerStats* stats = PlayerStats::Instance; stats && !stats->unlockAllItems)
        itemReward = outfit_draw::DrawUnowned(*stats);
    for (int k = 0; k < static_cast<int>(chests.size()); ++k) {
        ChestController* chest = chests[static_cast<std::size_t>(k)].Get();
        if (!chest) continue;
        // Delays grow from 0.1 s in steps of 0.08 s, so the ninth chest appears after 0.1 + 8 ×
        // 0.08 = 0.74 s. The routine waits first, which leaves time for the content assigned below
        // to be in place before the chest is shown.
        StartRoutine(RevealAfter(chest, time));
        time += kRevealStep;
        const bool outfit = k == itemPosition && itemReward;
        chest->itemName = outfit ? *itemReward : std::string();
        chest->coinReward = outfit ? 0 : DrawCoins();
    }
}

engine::Routine ChestPanelController::RevealAfter(engine::Ref<ChestController> chest, float seconds) {
    co_await engine::Wait(seconds);
    if (ChestController* shown = chest.Get()) shown->gameObject().SetActive(true);
}

void ChestPanelController::UpdateDisplayPanelChest() {
    // Acts on the tap that spends the last key; end then turns further calls into no-ops until an
    // ad brings new keys.
    if (currentkey != 0 || end) return;
    // Nine chests and three keys leave six closed, so the offer appears. Each ad pays for two
    // more, so the count at the next decisions is 4, 2 and finally 0, which leads to the continue
    // button.
    if (currentChest >= kKeysPerAd) {
        end = true;
        keysOffered = true;
        SetKeysShown(false);
        SetShown(getMoreKeysButton, true);
        SetShown(skipButton, true);
        if (PlayerStats* stats = PlayerStats::Instance) stats->UpdateDisplay();
    } else if (currentChest == 0) {
        end = true;
        SetKeysShown(false);
        SetShown(getMoreKeysButton, false);
        SetShown(skipButton, false);
        SetShown(continueButton, true);
    } else {
        // One chest left and no key: too few for the offer, so the room lets the player leave.
        end = true;
        SetKeysShown(false);
        SetShown(skipButton, true);
    }
}

void ChestPanelController::DisplayCurrentKey() {
    // A slot stays null when the row, the child or its KeyDisplay is absent.
    std::array<KeyDisplay*, kRoomKeys> slots{};
    if (engine::GameObject* row = keysDisplay.Get())
        for (int i = 0; i < kRoomKeys; ++i)
            if (engine::Transform* child = row->transform().GetChild(i))
                slots[static_cast<std::size_t>(i)] = child->gameObject().GetComponent<KeyDisplay>();
    KeyDisplay::ShowFirst(slots, currentkey >= 1 && currentkey <= kRoomKeys ? currentkey : 0);
}

void ChestPanelController::TotalReward(int coinReward, const std::string& modelName) {
    PlayerStats* stats = PlayerStats::Instance;
    if (!stats) return;
    stats->AddCoins(coinReward);
    if (!modelName.empty()) stats->CostumeUnlock(modelName);
}

void ChestPanelController::WatchAdToGetMoreKeys() {
    if (adShowOut) return;
    const engine::Ref<ChestPanelController> self(this);
    // The flag takes the call's result, so the button stays usable when no show went out.
    adShowOut =
        rewarded_offer::Show("watch_ad_to_get_key", true, "GetKey",
                             kalvo::sdk::AnalyticCommonParam::countGiftGetMoreKey, [self](AD_State state) {
                                 if (ChestPanelController* room = self.Get()) room->OnWatchAdResult(state);
                             });
}

void ChestPanelController::OnWatchAdResult(AD_State state) {
    if (rewarded_offer::Ends(state)) adShowOut = false;
    // One grant per offer: the same show reporting twice, or a late report, gives nothing more.
    if (state != AD_State::AD_REWARD_OK || !keysOffered) return;
    keysOffered = false;
    // Assigning instead of adding loses nothing, because the offer is made at zero keys and no
    // chest opens without one.
    currentkey = kKeysPerAd;
    // Clearing this lets UpdateDisplayPanelChest act again when the new keys are spent.
    end = false;
    SetKeysShown(true);
    SetShown(getMoreKeysButton, false);
    SetShown(skipButton, true);
    DisplayCurrentKey();
}

void ChestPanelController::SetKeysShown(bool shown) const {
    SetShown(keysDisplay, shown);
}
