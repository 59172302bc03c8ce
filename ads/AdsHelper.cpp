#include "ads/AdsHelper.h"

#include "engine/data/Prefs.h"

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

int AdsHelper::isRemoveAds() {
    return engine::Prefs::Installed().GetInt("key_mem_rm_ads", 0);
}

}  // namespace kalvo::sdk
