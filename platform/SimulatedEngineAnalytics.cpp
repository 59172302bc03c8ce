/*
 * Turns each custom event into one journal line and keeps its own copy of the name and data.
 */
#include "platform/SimulatedEngineAnalytics.h"

namespace platform {

SimulatedEngineAnalytics::SimulatedEngineAnalytics(std::shared_ptr<CallJournal> journal)
    : journal(std::move(journal)) {}

void SimulatedEngineAnalytics::CustomEvent(std::string_view name, const CustomEventData& data) {
    std::string args(name);
    for (const auto& [key, value] : data) {
        args += ", " + key + "=";
        // Quotes tell the string "3" from the number 3; a value that is not an int must be a
        // string, or std::get throws.
        if (const int* number = std::get_if<int>(&value))
            args += std::to_string(*number);
        else
            args += "\"" + std::get<std::string>(value) + "\"";
    }
    journal->Record("engine_analytics", "customEvent", args);
    events.push_back({std::string(name), data});
}

}  // namespace platform
