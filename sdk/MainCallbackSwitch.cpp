#include "sdk/MainCallbackSwitch.h"

#include "ads/AdsHelper.h"

namespace kalvo::sdk {

// Without a scheduler the stored value takes effect at its creation.
void ChangeMainCallbackSwitch() {
    if (AdsHelper* ads = AdsHelper::Instance) ads->changeCfUseUnityMainCB();
}

}  // namespace kalvo::sdk
