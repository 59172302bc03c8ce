/*
 * Offers a rewarded ad when one is ready, and otherwise requests a load for a later try.
 */
#include "core/ShopAd.h"

#include <memory>
#include <string>

#include "ads/AdsHelper.h"

int ShopAd::Show(std::string_view where, std::function<void()> onReward) {
    auto* ads = kalvo::sdk::AdsHelper::Instance;
    if (!ads) return kNoAd;
    if (!ads->isGift4Show(true)) {
        ads->loadGift4ThisTurn(nullptr);
        return kNoAd;
    }
    // Shared so that copies of the callback see one flag. It is set before onReward runs, so a
    // repeated report pays nothing.
    auto rewarded = std::make_shared<bool>(false);
    return ads->showGift(std::string(where),
                         [rewarded, onReward = std::move(onReward)](kalvo::sdk::AD_State state) {
                             if (state != kalvo::sdk::AD_State::AD_REWARD_OK || *rewarded) return;
                             *rewarded = true;
                             if (onReward) onReward();
                         });
}
