/*
 * Moves one setting between the object and its save key, whose own default is also the value a
 * reset gives.
 */
#include "core/GameConfig.h"

#include "core/SaveKeys.h"

namespace sdk {

using kalvo::sdk::SaveKeys::GameCfIsPlayChallege;

void GameConfig::initDefault() {
    isPlayChallege = GameCfIsPlayChallege.DefaultValue();
}

void GameConfig::loadFromPlayerPrefs() {
    isPlayChallege = GameCfIsPlayChallege.Get();
}

void GameConfig::savePlayerPrefs() const {
    GameCfIsPlayChallege.Set(isPlayChallege);
}

}  // namespace sdk
