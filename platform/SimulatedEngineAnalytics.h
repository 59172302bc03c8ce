#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/CallJournal.h"
#include "platform/EngineAnalytics.h"

namespace platform {

// One custom event as the engine's analytics received it.
struct CustomEventRecord {
    std::string name;
    CustomEventData data;

    friend bool operator==(const CustomEventRecord&, const CustomEventRecord&) = default;
};

// The engine's analytics stand-in: records every custom event. Journal service "engine_analytics".
class SimulatedEngineAnalytics final : public EngineAnalytics {
public:
    explicit SimulatedEngineAnalytics(std::shared_ptr<CallJournal> journal);

    // Every event received, oldest first.
    [[nodiscard]] const std::vector<CustomEventRecord>& Events() const { return events; }

    void CustomEvent(std::string_view name, const CustomEventData& data) override;

private:
    std::shared_ptr<CallJournal> journal;
    std::vector<CustomEventRecord> events;
};

}  // namespace platform
