/*
 * Pays a level's coins when SetReward is called and only animates the texts afterwards, so the
 * payment does not depend on the animation finishing. Showing the panel starts the fade, and the
 * fade's end starts the count-up and the skip timer side by side. isWatchAd links them to the ad:
 * once the reward sets it, the count-up leaves the total's text alone and the timer shows no skip
 * button. adShowOut holds back a second request while a show is pending.
 */
#include "core/CheckReward.h"

#include <cstdint>
#include <string>

#include "core/ButtonController.h"
#include "core/PlayerStats.h"
#include "core/RewardedOffer.h"
#include "engine/core/Transform.h"
#include "sdk/AnalyticCommonParam.h"

using kalvo::sdk::AD_State;
using rewarded_offer::ChildOf;
using rewarded_offer::SetShown;

namespace {

// Seconds of the count-up and of the skip timer after the fade.
constexpr double kCountUpSeconds = 2.0;
constexpr double kSkipDelaySeconds = 2.0;
constexpr double kAdTotalDelaySeconds = 0.5;
constexpr double kAdTotalRefreshSeconds = 0.1;

void Show(const engine::Ref<engine::Text>& text, std::int64_t value) {
    if (engine::Text* target = text.Get()) target->SetText("+" + std::to_string(value));
}

// Gives null when the object, its first child or that child's text is absent, so the caller needs
// a single check.
engine::Text* FirstChildText(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* target = object.Get();
    engine::Transform* first = target ? target->transform().GetChild(0) : nullptr;
    return first ? first->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void CheckReward::SetReward(int bonus, int havest) {
    // Widening to 64 bits before the addition keeps two large int values from overflowing ahead of
    // the clamp.
    totalCoin = rewarded_offer::ClampCoins(std::int64_t{bonus} + havest);
    bonusCoin = bonus;
    havestCoin = havest;
    temp = static_cast<float>(bonus);
    Show(bonusCoinDisplay, totalCoin);
    if (engine::Text* total = totalCoinDisplay.Get()) total->SetText("+ 0");
    // With a bonus of 50 and a harvest of 150 the total is 200, so the button offers 600.
    adRewardBonus = rewarded_offer::ClampCoins(std::int64_t{3} * totalCoin);
    if (engine::Text* text = FirstChildText(watchAdsButton))
        text->SetText("+" + std::to_string(adRewardBonus));
    if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(totalCoin);
}

void CheckReward::OnEnable() {
    isWatchAd = false;
    adShowOut = false;
    faded = false;
    SetShown(continueButton, false);
    SetShown(skipButton, false);
    SetShown(watchAdsButton, true);
    if (engine::GameObject* button = watchAdsButton.Get())
        if (auto* press = button->GetComponent<ButtonController>())
            press->CallFunc = [self = engine::Ref<CheckReward>(this)] {
                if (CheckReward* panel = self.Get()) panel->WatchAdsToGetBonus();
            };
    StartRoutine(rewarded_offer::FadeIn(canvasGroup, duration, {bonusCoinDisplay, totalCoinDisplay}, [this] {
        faded = true;
        StartRoutine(CountUp());
        StartRoutine(SkipTimer());
    }));
}

engine::Routine CheckReward::CountUp() {
    return rewarded_offer::CountUp(
        kCountUpSeconds,
        [this](double t) {
            temp = static_cast<float>(rewarded_offer::CountUpShare(bonusCoin, 1.0 - t));
            Show(bonusCoinDisplay, static_cast<std::int64_t>(temp));
            // Once the ad reward is taken its own total is what the text shows.
            if (isWatchAd) return;
            // The field now holds the running total, so the harvest part stored by SetReward is
            // gone once the count-up has begun.
            havestCoin = rewarded_offer::CountUpShare(totalCoin, t);
            Show(totalCoinDisplay, havestCoin);
        },
        [this] { RefreshTexts(); });
}

engine::Routine CheckReward::SkipTimer() {
    co_await engine::Wait(kSkipDelaySeconds);
    // The reward may arrive during the wait, and OnWatchAdResult has then already settled which
    // buttons are shown.
    if (!isWatchAd) SetShown(skipButton, true);
}

void CheckReward::WatchAdsToGetBonus() {
    if (adShowOut || isWatchAd) return;
    const engine::Ref<CheckReward> self(this);
    adShowOut = rewarded_offer::Show("watch_ad_to_get_coin", true, "ChestReward",
                                     kalvo::sdk::AnalyticCommonParam::countGiftGetMoneyEndgame,
                                     [self](AD_State state) {
                                         if (CheckReward* panel = self.Get()) panel->OnWatchAdResult(state);
                                     });
}

void CheckReward::OnWatchAdResult(AD_State state) {
    // This comes before the reward test so that a show ending without a reward frees the button
    // for another try.
    if (rewarded_offer::Ends(state)) adShowOut = false;
    if (state != AD_State::AD_REWARD_OK || isWatchAd) return;
    isWatchAd = true;
    if (PlayerStats* stats = PlayerStats::Instance) stats->AddCoins(adRewardBonus);
    // The wallet gets the offered amount first; the field then grows by the level's coins for
    // display alone. With a total of 200, 600 is paid and 800 is shown.
    adRewardBonus = rewarded_offer::ClampCoins(std::int64_t{adRewardBonus} + totalCoin);
    // Only the text needs an active panel; the payment above is made either way.
    if (gameObject().activeInHierarchy()) StartRoutine(ShowAdTotal());
    SetShown(continueButton, true);
    SetShown(skipButton, false);
    SetShown(watchAdsButton, false);
}

engine::Routine CheckReward::ShowAdTotal() {
    co_await engine::Wait(kAdTotalDelaySeconds);
    Show(totalCoinDisplay, adRewardBonus);
    co_await engine::Wait(kAdTotalRefreshSeconds);
    rewarded_offer::Refresh(totalCoinDisplay);
}

void CheckReward::RefreshTexts() {
    rewarded_offer::Refresh(bonusCoinDisplay);
    rewarded_offer::Refresh(totalCoinDisplay);
}
