#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 layers, set by content at start-up. Main thread.
class Layers final {
public:
    // The layer of this name, or -1 when none has it.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when unnamed or out of range.
    [[nodiscard]] static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // A bit mask of the named layers; unknown names add nothing.
    [[nodiscard]] static unsigned GetMask(std::initializer_list<std::string_view> names);
    static void Reset();
};

}  // namespace engine
