#pragma once

#include "ads/AdsHelper.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// The result panel after a castle battle or a bonus level, won or lost. `SetReward` pays the
// level's coins at once; when shown, the panel fades in, counts the coins up and offers a rewarded
// ad that pays three times as much again. Its skip and continue buttons belong to the screen
// switcher (they open the gift-progress panel). Main thread only.
class CheckReward final : public engine::Component {
public:
    // Configured objects; the ad button's first child carries the ad reward's text.
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<engine::GameObject> watchAdsButton;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::GameObject> winTitle;
    engine::Ref<engine::Text> bonusCoinDisplay;
    engine::Ref<engine::Text> totalCoinDisplay;
    // The coin-harvest part.
    int bonusCoin = 0;
    // The bonus part shown during the count-up.
    float temp = 0.0f;
    // The level part, then the counted-up total.
    int havestCoin = 0;
    int totalCoin = 0;
    // Fade-in time, seconds.
    float duration = 1.2f;
    int adRewardBonus = 0;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool faded = false;
    // The ad reward was taken in this showing.
    bool isWatchAd = false;

    // Pays bonusCoin + havestCoin at once and prepares the texts: "+" total, "+ 0", and the ad
    // button's "+" three times the total. Sums beyond the wallet's range are clamped.
    void SetReward(int bonusCoin, int havestCoin);
    // Press handler of the ad button: asks for a rewarded ad ("ChestReward"), or a preload when
    // none is ready. Ignored while this panel's own show is out.
    void WatchAdsToGetBonus();
    // The ad's outcome: on `AD_REWARD_OK` (once per showing) pays three times the reward again,
    // shows four times it 0.5 s later and leaves only the continue button; other states change
    // nothing.
    void OnWatchAdResult(kalvo::sdk::AD_State state);

protected:
    void OnEnable() override;

private:
    // For 2 s: the total grows to `totalCoin` within the first second and the bonus part shrinks.
    engine::Routine CountUp();
    // Shows the skip button 2 s after the fade unless the ad reward was taken.
    engine::Routine SkipTimer();
    // Shows the ad total 0.5 s after the reward, refreshed 0.1 s later.
    engine::Routine ShowAdTotal();
    void RefreshTexts();

    bool adShowOut = false;
};
