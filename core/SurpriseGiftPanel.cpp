/*
 * Runs one showing of the gift box, from the ad offer to the prize. OnEnable resets the flags and
 * widgets, a rewarded ad sets isOpenGift, and the opening clip leads to OpenBox, which pays
 * through PayPrize and then displays the result. The flag paid is shared by OpenBox and OnDisable,
 * so whichever comes first pays and the other does nothing.
 */
#include "core/SurpriseGiftPanel.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/ButtonController.h"
#include "core/GameMaster.h"
#include "core/OutfitDraw.h"
#include "core/PlayerStats.h"
#include "core/RewardedOffer.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "sdk/AnalyticCommonParam.h"

using kalvo::sdk::AD_State;
using rewarded_offer::ChildOf;
using rewarded_offer::SetShown;

namespace {

constexpr float kOpenSoundVolume = 1.0f;

// Switches the image's parent, which is the frame, so frame and picture appear together.
void SetOutfitFrameShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* picture = image.Get())
        if (engine::Transform* parent = picture->transform().parent()) parent->gameObject().SetActive(shown);
}

}  // namespace

void SurpriseGiftPanel::OnEnable() {
    isOpenGift = false;
    adShowOut = false;
    paid = false;
    SetShown(WatchAds, true);
    SetShown(giftBox, true);
    if (engine::Text* text = textReward.Get()) text->gameObject().SetActive(false);
    SetOutfitFrameShown(itemReward, false);
    SetShown(continueButton, false);
    SetShown(skipButton, false);
    if (engine::GameObject* button = WatchAds.Get())
        if (auto* press = button->GetComponent<ButtonController>())
            press->CallFunc = [self = engine::Ref<SurpriseGiftPanel>(this)] {
                if (SurpriseGiftPanel* panel = self.Get()) panel->WatchAdsToOpenGift();
            };
    StartRoutine(SkipTimer());
}

void SurpriseGiftPanel::OnDisable() {
    // Hidden while the box was opening: the watched ad still pays.
    if (isOpenGift && !paid) PayPrize();
}

engine::Routine SurpriseGiftPanel::SkipTimer() {
    co_await engine::Wait(kSkipDelaySeconds);
    // A box that began to open during the wait keeps the skip button hidden.
    if (!isOpenGift) SetShown(skipButton, true);
}

void SurpriseGiftPanel::WatchAdsToOpenGift() {
    if (adShowOut || isOpenGift || paid) return;
    const engine::Ref<SurpriseGiftPanel> self(this);
    adShowOut =
        rewarded_offer::Show("watch_ad_to_get_item", false, "Surprise",
                             kalvo::sdk::AnalyticCommonParam::countGiftGetMoreBox, [self](AD_State state) {
                                 if (SurpriseGiftPanel* panel = self.Get()) panel->OnWatchAdResult(state);
                             });
}

void SurpriseGiftPanel::OnWatchAdResult(AD_State state) {
    // An ended show frees the button for another try when no reward came.
    if (rewarded_offer::Ends(state)) adShowOut = false;
    // A repeated reward report stops here, as isOpenGift is already set.
    if (state != AD_State::AD_REWARD_OK || isOpenGift || paid) return;
    if (AudioManager* audio = AudioManager::Instance) audio->PlayOneShot("Star Collect", kOpenSoundVolume);
    isOpenGift = true;
    // The box is opening: neither leaving nor a second ad until it has paid.
    SetShown(skipButton, false);
    SetShown(WatchAds, false);
    engine::GameObject* box = giftBox.Get();
    engine::Animator* animator = box ? box->GetComponent<engine::Animator>() : nullptr;
    // The clip's end calls OpenBox, so a box that cannot play it is opened directly.
    if (animator && box->activeInHierarchy())
        animator->Play("GiftBox_Open");
    else
        OpenBox();
}

void SurpriseGiftPanel::OpenBox() {
    if (paid) return;
    ShowPrize(PayPrize());
    // The box stays visible for kBoxHideSeconds beside the prize before it goes.
    if (gameObject().activeInHierarchy()) StartRoutine(HideBoxLater());
}

bool SurpriseGiftPanel::PayPrize() {
    paid = true;
    PlayerStats* stats = PlayerStats::Instance;
    const GameMaster* master = GameMaster::Instance;
    // The upper bound is excluded, so r is 0 to 99: 0 to 70 gives coins (71 values), 71 to 99 may
    // give an outfit (29 values).
    const int r = engine::Random::Range(0, 100);
    // The test of stats here also guards the dereference in the draw and the CostumeUnlock call
    // below.
    const bool outfitBlocked =
        r <= kCoinDrawMax || (master && !master->canOpenGift) || !stats || stats->unlockAllItems;
    const auto outfit = outfitBlocked ? std::nullopt : outfit_draw::DrawUnowned(*stats);
    // Coins are also the fallback when the draw finds no outfit to give.
    if (!outfit) {
        // The + 1 makes kMaxCoins itself a possible result.
        coinReward = engine::Random::Range(kMinCoins, kMaxCoins + 1);
        if (stats) stats->AddCoins(coinReward);
        return false;
    }
    iconReward = *outfit;
    stats->CostumeUnlock(iconReward);
    return true;
}

void SurpriseGiftPanel::ShowPrize(bool outfit) {
    SetShown(WatchAds, false);
    SetShown(skipButton, false);
    SetShown(continueButton, true);
    if (!outfit) {
        if (engine::Text* text = textReward.Get()) {
            text->SetText("+" + std::to_string(coinReward));
            text->gameObject().SetActive(true);
        }
        return;
    }
    SetOutfitFrameShown(itemReward, true);
    engine::Image* image = itemReward.Get();
    if (!image) return;
    // Sprites are named by outfit id; an id missing from iconHead leaves the old picture in place.
    if (std::find(iconHead.begin(), iconHead.end(), iconReward) != iconHead.end())
        image->SetSprite(iconReward);
    else
        engine::Log::Debug("surprisegift: no sprite named \"" + iconReward + "\", icon unchanged");
    image->gameObject().SetActive(true);
}

engine::Routine SurpriseGiftPanel::HideBoxLater() {
    co_await engine::Wait(kBoxHideSeconds);
    SetShown(giftBox, false);
}
