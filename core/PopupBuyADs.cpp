#include "core/PopupBuyADs.h"

#include "core/PlayerStats.h"

using kalvo::sdk::InappHelper;

void PopupBuyADs::Start() {
    if (engine::Text* text = price.Get()) text->SetText(InappHelper::getPrice(kSaleProduct));
    if (engine::Text* text = originalPrice.Get()) text->SetText(InappHelper::getPrice(kFullPriceProduct));
}

void PopupBuyADs::Buypack() {
    InappHelper::BuyPackage(kSaleProduct, [self = engine::Ref<PopupBuyADs>(this)](const auto& result) {
        if (PopupBuyADs* popup = self.Get()) popup->OnPurchaseResult(result);
    });
}

void PopupBuyADs::OnPurchaseResult(const kalvo::sdk::PurchaseResult& result) {
    if (result.status != 1) return;
    if (PlayerStats* stats = PlayerStats::Instance)
        stats->AddCoins(InappHelper::CoinsOfPackage(kSaleProduct));
    ClosePopUp();
}
