#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kalvo::sdk {

// The outcome of a purchase: `status` 1 when the product was bought, anything else otherwise.
struct PurchaseResult {
    int status = 0;
    std::string productId;
};

// The in-app store: prices, purchases and the package catalogue. Main thread only.
//
// Not built yet: only what the popups and menus call is declared, and it does what "nothing
// happened" means to its callers (no price known, no purchase made, nothing restored).
class InappHelper final {
public:
    using PurchaseCallback = std::function<void(const PurchaseResult&)>;

    // The localised price of the catalogue id `productId`. Empty yet: no price is known.
    [[nodiscard]] static std::string getPrice(std::string_view /*productId*/) { return {}; }
    // Buys the catalogue id `productId`; `callback` (may be empty) gets the result. Does nothing
    // yet: no purchase is made and the callback is never called.
    static void BuyPackage(std::string_view /*productId*/, PurchaseCallback /*callback*/) {}
    // Restores earlier purchases. Does nothing yet.
    static void RestorePurchase() {}
    // The coins that the catalogue's package `packageId` grants. 0 yet: the catalogue is empty.
    [[nodiscard]] static int CoinsOfPackage(std::string_view /*packageId*/) { return 0; }
};

}  // namespace kalvo::sdk
