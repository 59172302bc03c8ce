#include "ads/AdsHelper.h"

namespace kalvo::sdk {

void AdsHelper::Awake() {
    if (!Instance) Instance = this;
}

void AdsHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdsHelper::configWithRegion() {}

bool AdsHelper::showFull(bool, int, const std::string&, bool, AdCallBack) {
    return false;
}

void AdsHelper::loadFull4ThisTurn(bool, int, bool, AdCallBack) {}

}  // namespace kalvo::sdk
