#pragma once

namespace kalvo::sdk {
class InappHelper;
}

namespace content {

// Fills the purchase helper's grant table: what each catalogue id the game sells gives, granted once
// per store transaction whether or not the screen that bought it is still open.
void FillPurchaseGrants(kalvo::sdk::InappHelper& inapp);

}  // namespace content
