/*
 * Forwards typed reads and writes to the preference facade, choosing the accessor from T at
 * compile time; the facade is looked up on each call, so nothing is cached here.
 */
#include "core/PrefsProperty.h"

#include "core/PlayerPrefsUtil.h"

namespace kalvo::sdk {

// Every property delegates to the facade's typed accessors, which pass key and default unchanged.
template <typename T>
T PrefsProperty<T>::Get() const {
    const PlayerPrefsUtil& facade = PlayerPrefsUtil::Instance();
    // The untaken branches are discarded for each T, so their differing return types need not
    // convert to T.
    if constexpr (std::is_same_v<T, int>) {
        return facade.getInt(key, def);
    } else if constexpr (std::is_same_v<T, float>) {
        return facade.getFloat(key, def);
    } else {
        return facade.getString(key, def);
    }
}

template <typename T>
void PrefsProperty<T>::Set(Input value) const {
    PlayerPrefsUtil& facade = PlayerPrefsUtil::Instance();
    if constexpr (std::is_same_v<T, int>) {
        facade.setInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        facade.setFloat(key, value);
    } else {
        facade.setString(key, value);
    }
}

// The member bodies live in this source file, so the supported types are instantiated here for
// other files to link against.
template class PrefsProperty<int>;
template class PrefsProperty<float>;
template class PrefsProperty<std::string>;

}  // namespace kalvo::sdk
