/*
 * Picks country flag images and supported country codes through one shared object. Instance
 * creates it under a lock and fills its code list from a fixed table; the random pick and hasFlag
 * then read that list. Image lookups go straight to the resources without consulting it, so a code
 * outside the list can still yield a picture.
 */
#include "sdk/FlagManager.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace kalvo::sdk {
namespace {

constexpr std::array<std::string_view, 20> kSupportedFlags = {
    "br", "cn", "de", "eg", "es", "fr", "gb", "id", "in", "it",
    "ja", "kr", "mx", "my", "pe", "ru", "th", "tr", "us", "vn",
};

// "Flags/" + code, else "Flags/" + fallback; `what` names the lookup in the debug line.
std::optional<engine::Sprite> LoadFlag(std::string_view what, std::string_view countryCode,
                                       std::string_view defaultcode) {
    if (auto flag = engine::Resources::LoadSprite("Flags/" + std::string(countryCode))) {
        engine::Log::Debug("abc: " + std::string(what) + " countrycode=" + std::string(countryCode));
        return flag;
    }
    engine::Log::Debug("abc: " + std::string(what) + " defaultcode=" + std::string(defaultcode));
    return engine::Resources::LoadSprite("Flags/" + std::string(defaultcode));
}

}  // namespace

std::mutex FlagManager::obSynch;

FlagManager& FlagManager::Instance() {
    static std::unique_ptr<FlagManager> instance;
    // Taken on each call, since the null test, the creation and the filling must be one step: a
    // second thread could otherwise get the object before its list is filled.
    std::lock_guard lock(obSynch);
    if (!instance) {
        instance.reset(new FlagManager());
        instance->listFlagSuport.clear();
        instance->listFlagSuport.assign(kSupportedFlags.begin(), kSupportedFlags.end());
    }
    return *instance;
}

std::string FlagManager::getRanDomFlagSuport() const {
    if (listFlagSuport.empty()) return {};
    // The size is passed as the upper bound, so this relies on Range leaving that bound out: 20
    // codes need an index from 0 to 19.
    return listFlagSuport[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(listFlagSuport.size())))];
}

std::optional<engine::Sprite> FlagManager::getFlagTexture(std::string_view countryCode,
                                                          std::string_view defaultcode) const {
    return LoadFlag("getFlagTexture", countryCode, defaultcode);
}

std::optional<engine::Sprite> FlagManager::getFlagSprite(std::string_view countryCode,
                                                         std::string_view defaultcode) const {
    return LoadFlag("getFlagSprite", countryCode, defaultcode);
}

bool FlagManager::hasFlag(std::string_view contrycode) const {
    if (contrycode.empty()) return false;
    // The comparison is case-sensitive: "us" is found, "US" is not.
    return std::find(listFlagSuport.begin(), listFlagSuport.end(), contrycode) != listFlagSuport.end();
}

}  // namespace kalvo::sdk
