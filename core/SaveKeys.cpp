/*
 * Joins a weapon name and decimal item id, without separator, into one key.
 */
#include "core/SaveKeys.h"

namespace kalvo::sdk::SaveKeys {

std::string WeaponAdsKey(std::string_view weaponName, int shopItemId) {
    std::string key(weaponName);
    key += std::to_string(shopItemId);
    return key;
}

}  // namespace kalvo::sdk::SaveKeys
