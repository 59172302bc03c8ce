#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace kalvo::sdk {

// One typed value of the preference store: a fixed key and the default that a read returns while
// the key has never been written. Holds no value of its own: every Get reads the installed store
// and every Set writes it at once, with the key and the default unchanged. T is int, float or
// std::string. Main thread only.
template <typename T>
class PrefsProperty final {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store holds ints, 32-bit floats and strings");

public:
    // How the default is held: strings as a view of a literal, numbers by value.
    using Default = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;
    // What Set takes: strings as a view, numbers by value.
    using Input = Default;

    // `key` must outlive the property (a literal of the save-key table).
    constexpr PrefsProperty(std::string_view key, Default def) : key(key), def(def) {}

    // The stored value, or the default when the key is missing or holds another type.
    [[nodiscard]] T Get() const;
    // Stores `value` under the key, visible to the next read and kept across restarts.
    void Set(Input value) const;

    [[nodiscard]] constexpr std::string_view Key() const { return key; }
    [[nodiscard]] constexpr Default DefaultValue() const { return def; }

private:
    std::string_view key;
    Default def;
};

}  // namespace kalvo::sdk
