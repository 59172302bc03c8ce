/*
 * Passes typed reads and writes of the save properties on to the preference store. The accessors
 * are private and reached by PrefsProperty as a friend. Each looks the installed store up again,
 * so no reference to a replaced store is left behind.
 */
#include "core/PlayerPrefsUtil.h"

#include "engine/data/Prefs.h"

namespace kalvo::sdk {

PlayerPrefsUtil& PlayerPrefsUtil::Instance() {
    // Built on the first call, so it does not depend on the order in which other statics are
    // initialised.
    static PlayerPrefsUtil instance;
    return instance;
}

int PlayerPrefsUtil::getInt(std::string_view key, int def) const {
    return engine::Prefs::Installed().GetInt(key, def);
}

void PlayerPrefsUtil::setInt(std::string_view key, int value) {
    engine::Prefs::Installed().SetInt(key, value);
}

float PlayerPrefsUtil::getFloat(std::string_view key, float def) const {
    return engine::Prefs::Installed().GetFloat(key, def);
}

void PlayerPrefsUtil::setFloat(std::string_view key, float value) {
    engine::Prefs::Installed().SetFloat(key, value);
}

std::string PlayerPrefsUtil::getString(std::string_view key, std::string_view def) const {
    return engine::Prefs::Installed().GetString(key, def);
}

void PlayerPrefsUtil::setString(std::string_view key, std::string_view value) {
    engine::Prefs::Installed().SetString(key, value);
}

}  // namespace kalvo::sdk
