#pragma once

#include <string>
#include <vector>

#include "ads/AdsHelper.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The surprise gift after a level in which a gift box was picked up: the box opens for a rewarded
// ad and holds 1000 to 3999 coins or, with a chance of 29 in 100, an outfit the player lacks. Each
// showing pays at most once: at the end of the box's opening clip, or at once when the box has no
// animator or the panel is hidden while the box is opening. Its skip and continue buttons belong
// to the screen switcher. Main thread only.
class SurpriseGiftPanel final : public engine::Component {
public:
    static constexpr int kMinCoins = 1000;
    static constexpr int kMaxCoins = 3999;
    // Draws of 0 to 99 up to this value give coins.
    static constexpr int kCoinDrawMax = 70;
    static constexpr double kSkipDelaySeconds = 2.0;
    static constexpr double kBoxHideSeconds = 0.3;

    // Configured: the box (carries its animator and a `GiftBoxController`), the buttons, the outfit
    // sprites named by outfit id, the coin text and the outfit image (its parent is the frame).
    engine::Ref<engine::GameObject> giftBox;
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<engine::GameObject> WatchAds;
    engine::Ref<engine::GameObject> continueButton;
    std::vector<std::string> iconHead;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Image> itemReward;
    int coinReward = 0;
    std::string iconReward;
    // The ad was watched and the box is opening.
    bool isOpenGift = false;

    // Press handler of the watch-ad button: shows a rewarded ad ("Surprise") without a ready test.
    // Ignored while this panel's own show is out or the box is opening.
    void WatchAdsToOpenGift();
    // The ad's outcome: on `AD_REWARD_OK` the box opens (once per showing); other states change
    // nothing.
    void OnWatchAdResult(kalvo::sdk::AD_State state);
    // The end of the box's opening clip: draws and pays the prize, once per showing.
    void OpenBox();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SkipTimer();
    engine::Routine HideBoxLater();
    // Draws and pays the prize; true when it is an outfit.
    bool PayPrize();
    void ShowPrize(bool outfit);

    bool adShowOut = false;
    bool paid = false;
};
