/*
 * Each time the panel is enabled it picks an offer, moves the saved progress on and animates the
 * bar towards the new value. A full bar shows the ad button, and the ad's result then grants the
 * outfit or the coins. The saved gift and the saved progress carry over between showings, while
 * `offerCoins`, `granted` and `adShowOut` describe the current one. The offer has to be chosen
 * before the progress advances, because a full bar already draws the next gift into the save.
 */
#include "core/BonusGiftPanel.h"

#include <algorithm>
#include <cstdint>

#include "core/AudioManager.h"
#include "core/ButtonController.h"
#include "core/GameMaster.h"
#include "core/OutfitDraw.h"
#include "core/PlayerPrefsUtil.h"
#include "core/PlayerStats.h"
#include "core/RewardedOffer.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "sdk/AnalyticCommonParam.h"

using kalvo::sdk::AD_State;
using kalvo::sdk::PlayerPrefsUtil;
using rewarded_offer::ChildOf;
using rewarded_offer::SetShown;

namespace {

constexpr double kFillDelaySeconds = 1.0;
// The coin alternative pays this many times the coin-harvest value.
constexpr int kCoinTimes = 3;

// Switches the image's parent, so the frame and the icon inside it appear and vanish together. An
// image without a parent is left as it is.
void SetGiftFrameShown(const engine::Ref<engine::Image>& icon, bool shown) {
    if (engine::Image* image = icon.Get())
        if (engine::Transform* parent = image->transform().parent()) parent->gameObject().SetActive(shown);
}

}  // namespace

// AdvanceProgress may overwrite the saved gift, so ChooseOffer copies it into `currentGiftIcon`
// first. FillProgress starts last because it runs towards the target that AdvanceProgress sets.
void BonusGiftPanel::OnEnable() {
    granted = false;
    adShowOut = false;
    SetShown(skipButton, false);
    SetShown(watchAdsButton, false);
    SetShown(continueButton, false);
    SetGiftFrameShown(giftIcon, true);
    SetShown(coinEarn, false);
    SetShown(processItem, true);
    BindAdButton();
    ChooseOffer();
    AdvanceProgress();
    StartRoutine(FillProgress());
}

void BonusGiftPanel::BindAdButton() {
    if (engine::GameObject* button = watchAdsButton.Get())
        if (auto* press = button->GetComponent<ButtonController>())
            press->CallFunc = [self = engine::Ref<BonusGiftPanel>(this)] {
                if (BonusGiftPanel* panel = self.Get()) panel->WatchAdToGetItem();
            };
}

void BonusGiftPanel::ChooseOffer() {
    const PlayerStats* stats = PlayerStats::Instance;
    currentGiftIcon = PlayerPrefsUtil::CurrentBonusGift.Get();
    if (!outfit_draw::IsOutfitId(currentGiftIcon)) {
        engine::Log::Debug("bonusgift: saved gift \"" + currentGiftIcon + "\" is no outfit, drawn again");
        currentGiftIcon.clear();
    }
    // A promised outfit owned since it was drawn is replaced by one still missing.
    if (stats && (currentGiftIcon.empty() || !stats->CheckItem(currentGiftIcon))) {
        // CheckItem is true while the outfit is still missing, so the negated test above means
        // "owned". The draw is saved only if it found one; with nothing left, the old save stays
        // and coins are offered.
        const auto drawn = outfit_draw::DrawUnowned(*stats);
        currentGiftIcon = drawn.value_or("");
        if (drawn) PlayerPrefsUtil::CurrentBonusGift.Set(*drawn);
    }
    offerCoins = !stats || stats->unlockAllItems || currentGiftIcon.empty();
    if (offerCoins) {
        SetGiftFrameShown(giftIcon, false);
        SetShown(coinEarn, true);
        if (engine::GameObject* amount = ChildOf(coinEarn, 1))
            if (auto* text = amount->GetComponent<engine::Text>()) text->SetText(std::to_string(CoinOffer()));
        return;
    }
    ShowGiftSprite();
}

void BonusGiftPanel::ShowGiftSprite() {
    engine::Image* image = giftIcon.Get();
    if (!image) return;
    if (std::find(iconHead.begin(), iconHead.end(), currentGiftIcon) == iconHead.end()) {
        engine::Log::Debug("bonusgift: no sprite named \"" + currentGiftIcon + "\", icon unchanged");
        return;
    }
    image->SetSprite(currentGiftIcon);
}

int BonusGiftPanel::CoinOffer() const {
    const PlayerStats* stats = PlayerStats::Instance;
    // Multiplied in 64 bits before clamping: a harvest of 1,000,000,000 gives 3,000,000,000, which
    // would overflow a 32-bit int.
    return rewarded_offer::ClampCoins(std::int64_t{kCoinTimes} * (stats ? stats->playerCoinHavest.value : 0));
}

void BonusGiftPanel::AdvanceProgress() {
    // A damaged save could hold anything: the bar runs on the 20-step grid below full.
    const int saved = std::clamp(PlayerPrefsUtil::ProcessGiftBonus.Get(), 0, kFull - 1);
    processValue = static_cast<float>(saved);
    // A saved 40 animates from 40 to 60 and saves 60. A saved 80 reaches 100, and a damaged 250 is
    // first cut to 99 and also ends at 100.
    currentProcessValue = std::min(saved + kStep, kFull);
    if (currentProcessValue < kFull) {
        PlayerPrefsUtil::ProcessGiftBonus.Set(currentProcessValue);
        return;
    }
    // The restart is saved as soon as the bar is due to fill, whether or not the ad is watched
    // later. The next showing therefore begins at 0.
    PlayerPrefsUtil::ProcessGiftBonus.Set(0);
    count4ranitem = 0;
    RandomItem();
}

engine::Routine BonusGiftPanel::FillProgress() {
    ShowProgress();
    co_await engine::Wait(kFillDelaySeconds);
    if (AudioManager* audio = AudioManager::Instance) audio->Play("FillProgress", false);
    // One percent a frame makes a step of 20 last 20 frames, so its duration follows the frame
    // rate.
    while (processValue < static_cast<float>(currentProcessValue)) {
        co_await engine::NextFrame();
        processValue += 1.0f;
        ShowProgress();
    }
    // The equality is reliable because AdvanceProgress caps the target at `kFull`.
    if (currentProcessValue == kFull) {
        currentProcessValue = 0;
        SetShown(continueButton, false);
        SetShown(watchAdsButton, true);
        SetShown(skipButton, true);
    } else {
        SetShown(continueButton, true);
    }
}

void BonusGiftPanel::ShowProgress() {
    if (engine::GameObject* fill = ChildOf(processItem, 0))
        if (auto* image = fill->GetComponent<engine::Image>()) image->SetFillAmount(processValue / kFull);
    if (engine::GameObject* percent = ChildOf(processItem, 1))
        if (auto* text = percent->GetComponent<engine::Text>())
            text->SetText(std::to_string(static_cast<int>(processValue)) + "%");
}

void BonusGiftPanel::RandomItem() {
    const PlayerStats* stats = PlayerStats::Instance;
    // Draws blindly instead of listing what is missing, so it can fail: with one outfit left of
    // 27, all 50 draws miss it about 15 % of the time. The previous promise then stays, and
    // ChooseOffer replaces it later if it is owned.
    for (count4ranitem = 0; count4ranitem < kMaxDraws;) {
        // The upper bound is exclusive, hence the + 1 that lets the last outfit be drawn.
        const std::string id = outfit_draw::OutfitId(engine::Random::Range(1, outfit_draw::kCount + 1));
        ++count4ranitem;
        if (stats && stats->CheckItem(id)) {
            PlayerPrefsUtil::CurrentBonusGift.Set(id);
            return;
        }
    }
}

void BonusGiftPanel::WatchAdToGetItem() {
    if (adShowOut || granted) return;
    const engine::Ref<BonusGiftPanel> self(this);
    // Takes the result of the request, so when no show went out the button can be pressed again.
    adShowOut =
        rewarded_offer::Show("watch_ad_to_get_item", true, "GetItem",
                             kalvo::sdk::AnalyticCommonParam::countGiftGetMoreBox, [self](AD_State state) {
                                 if (BonusGiftPanel* panel = self.Get()) panel->OnWatchAdResult(state);
                             });
}

void BonusGiftPanel::OnWatchAdResult(AD_State state) {
    // Cleared before the reward test, so an ad that ends without a reward can be requested again
    // on this showing.
    if (rewarded_offer::Ends(state)) adShowOut = false;
    if (state != AD_State::AD_REWARD_OK || granted) return;
    // Set before anything is handed out, so a repeated reward state can't pay twice.
    granted = true;
    PlayerStats* stats = PlayerStats::Instance;
    if (!stats) return;
    // Granted only if still missing; an outfit won meanwhile gives way to another missing one.
    if (!offerCoins && !stats->CheckItem(currentGiftIcon)) {
        const auto drawn = outfit_draw::DrawUnowned(*stats);
        currentGiftIcon = drawn.value_or("");
        // With no outfit left to give, the reward turns into coins, and the branch below pays the
        // same amount that CoinOffer would display.
        offerCoins = !drawn;
    }
    if (offerCoins || stats->unlockAllItems) {
        stats->AddCoins(CoinOffer());
    } else {
        stats->CostumeUnlock(currentGiftIcon);
        ShowGiftSprite();
        if (GameMaster* master = GameMaster::Instance) master->canOpenGift = false;
    }
    SetShown(processItem, false);
    SetShown(skipButton, false);
    SetShown(watchAdsButton, false);
    SetShown(continueButton, true);
    count4ranitem = 0;
    // Drawn after the unlock, so the outfit just won no longer counts as missing. This replaces
    // the promise made when the bar filled, which could have been that same outfit.
    RandomItem();
}
