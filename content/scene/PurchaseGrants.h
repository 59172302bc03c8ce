#pragma once

namespace kalvo::sdk {
class InappHelper;
}
class UIController;

namespace content {

// Fills the purchase helper's grant table from the built screens: what each catalogue id the game
// sells gives, granted once per store transaction whether or not the screen that bought it is still
// open.
void FillPurchaseGrants(kalvo::sdk::InappHelper& inapp, const UIController& ui);

}  // namespace content
