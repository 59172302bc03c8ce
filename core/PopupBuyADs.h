#pragma once

#include <string_view>

#include "core/BasePopup.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "sdk/InappHelper.h"

// The remove-ads offer with a coin gift (popup kind 1). Main thread only.
class PopupBuyADs final : public BasePopup {
public:
    static constexpr int kPopupId = 1;
    // The product bought by the offer, and the product whose price shows as the former price.
    static constexpr std::string_view kSaleProduct = "removeadswithgiftsale";
    static constexpr std::string_view kFullPriceProduct = "removeadswithgift";

    // Configured texts: the offer's price and the crossed-out former price.
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> originalPrice;

    PopupBuyADs() { id = kPopupId; }

    // The buy button: buys the sale product; `OnPurchaseResult` gets the answer.
    void Buypack();
    // Status 1 closes the popup (the purchase itself granted the package's coins); any other result
    // changes nothing.
    void OnPurchaseResult(const kalvo::sdk::PurchaseCallback& result);

protected:
    void Start() override;
};
