#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One value of a custom event's dictionary.
using CustomEventValue = std::variant<int, std::string>;
// The parameters of a custom event, by name.
using CustomEventData = std::map<std::string, CustomEventValue, std::less<>>;

// The game engine's own analytics service: custom events with a dictionary of parameters.
// Main thread only.
class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;

    // Sends one custom event.
    virtual void CustomEvent(std::string_view name, const CustomEventData& data) = 0;
};

}  // namespace platform
