#include "content/scene/PurchaseGrants.h"

#include "core/PlayerStats.h"
#include "core/PopupBuyADs.h"
#include "engine/util/Log.h"
#include "sdk/InappHelper.h"

namespace content {
namespace {

void AddCoins(int coins) {
    if (PlayerStats* stats = PlayerStats::Instance)
        stats->AddCoins(coins);
    else
        engine::Log::Debug("checkplay: purchase of coins without an economy");
}

}  // namespace

void FillPurchaseGrants(kalvo::sdk::InappHelper& inapp) {
    // The remove-ads offer's coin gift (the ads themselves go with the purchase's receiver).
    const std::string gift(PopupBuyADs::kSaleProduct);
    auto it = inapp.listCurr.listWithId.find(gift);
    const int giftCoins = it == inapp.listCurr.listWithId.end() ? 0 : it->second->rcv.getGold();
    inapp.SetGrant(gift, [giftCoins] { AddCoins(giftCoins); });
}

}  // namespace content
