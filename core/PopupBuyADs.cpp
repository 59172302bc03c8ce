#include "core/PopupBuyADs.h"

using kalvo::sdk::InappHelper;

void PopupBuyADs::Start() {
    if (engine::Text* text = price.Get()) text->SetText(InappHelper::PriceOf(kSaleProduct));
    if (engine::Text* text = originalPrice.Get()) text->SetText(InappHelper::PriceOf(kFullPriceProduct));
}

void PopupBuyADs::Buypack() {
    InappHelper::Buy(kSaleProduct, [self = engine::Ref<PopupBuyADs>(this)](const auto& result) {
        if (PopupBuyADs* popup = self.Get()) popup->OnPurchaseResult(result);
    });
}

void PopupBuyADs::OnPurchaseResult(const kalvo::sdk::PurchaseCallback& result) {
    // The coins came with the purchase itself (the scene's grant table); the popup only closes.
    if (result.status != 1) return;
    ClosePopUp();
}
