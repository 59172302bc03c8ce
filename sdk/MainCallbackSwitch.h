#pragma once

namespace kalvo::sdk {

// Tells the ad scheduler that the stored "cf_use_unity_main_cb" changed, so its ad-network
// follow-ups take the main-thread queue or not from now on.
void ChangeMainCallbackSwitch();

}  // namespace kalvo::sdk
