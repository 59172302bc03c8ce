#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/AttributionService.h"
#include "platform/CallJournal.h"

namespace platform {

// The attribution stand-in: records the start configuration and every tracked event.
// Journal service "attribution".
class SimulatedAttribution final : public AttributionService {
public:
    explicit SimulatedAttribution(std::shared_ptr<CallJournal> journal);

    // The configuration of the latest Start, none before it.
    [[nodiscard]] const std::optional<AttributionConfig>& StartedWith() const { return config; }
    // Every tracked event, oldest first.
    [[nodiscard]] const std::vector<AttributionEvent>& Events() const { return events; }
    [[nodiscard]] bool Paused() const { return paused; }

    void Start(const AttributionConfig& config) override;
    void TrackEvent(const AttributionEvent& event) override;
    void OnPause() override;
    void OnResume() override;

private:
    std::shared_ptr<CallJournal> journal;
    std::optional<AttributionConfig> config;
    std::vector<AttributionEvent> events;
    bool paused = false;
};

}  // namespace platform
