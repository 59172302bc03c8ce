#pragma once

#include <string>
#include <vector>

#include "ads/AdsHelper.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// The gift-progress panel after the result panel: each showing fills the saved progress by 20 %;
// the showing that reaches 100 % offers the promised outfit (or three times the coin-harvest value
// once every outfit is owned) for a rewarded ad. Its skip and continue buttons belong to the screen
// switcher (they lead to the routing after a level). Main thread only.
class BonusGiftPanel final : public engine::Component {
public:
    // Progress added per showing, and the full bar, in percent.
    static constexpr int kStep = 20;
    static constexpr int kFull = 100;
    // Draws of one outfit draw before it gives up and keeps the promised outfit.
    static constexpr int kMaxDraws = 50;

    // Configured: the progress bar (first child the fill image, second the percentage text).
    engine::Ref<engine::GameObject> processItem;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::GameObject> watchAdsButton;
    engine::Ref<engine::GameObject> skipButton;
    // Configured: the promised outfit's image, and the sprites of all outfits, named by outfit id.
    engine::Ref<engine::Image> giftIcon;
    std::vector<std::string> iconHead;
    // Configured: the coin alternative (its second child is a text).
    engine::Ref<engine::GameObject> coinEarn;
    // Target percentage of this showing.
    int currentProcessValue = 0;
    // The outfit offered on this showing ("" when coins are offered).
    std::string currentGiftIcon;
    // Percentage shown.
    float processValue = 0.0f;
    float time = 0.0f;
    // Draws made by the current outfit draw.
    int count4ranitem = 0;

    // Up to 50 draws of head1..27; the first the player does not own is saved as the promised
    // outfit, else the saved one stays.
    void RandomItem();
    // Press handler of the ad button ("GetItem"; a preload when no ad is ready). Ignored while this
    // panel's own show is out.
    void WatchAdToGetItem();
    // The ad's outcome: on `AD_REWARD_OK` (once per showing) grants the offered outfit, or the
    // coins, and leaves only the continue button; other states change nothing.
    void OnWatchAdResult(kalvo::sdk::AD_State state);

protected:
    void OnEnable() override;

private:
    // Decides what this showing offers: a valid, unowned promised outfit, or coins when none is left.
    void ChooseOffer();
    // Adds this showing's step to the saved progress, with one write; a full bar starts the next gift.
    void AdvanceProgress();
    // The bar grows from the saved progress to the target, one percent a frame after a 1 s pause.
    engine::Routine FillProgress();
    void ShowProgress();
    void ShowGiftSprite();
    [[nodiscard]] int CoinOffer() const;
    void BindAdButton();

    bool offerCoins = false;
    bool adShowOut = false;
    bool granted = false;
};
