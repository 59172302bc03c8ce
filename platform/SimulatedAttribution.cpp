/*
 * Writes each attribution call to the shared journal and keeps the configuration, events and a
 * paused flag for later inspection; the journal must not be null, as it is used untested.
 */
#include "platform/SimulatedAttribution.h"

#include "engine/util/Format.h"

namespace platform {

SimulatedAttribution::SimulatedAttribution(std::shared_ptr<CallJournal> journal)
    : journal(std::move(journal)) {}

void SimulatedAttribution::Start(const AttributionConfig& started) {
    journal->Record(
        "attribution", "start",
        engine::Format("appToken={0}, environment={1}, logLevel={2}", started.appToken,
                       static_cast<int>(started.environment), static_cast<int>(started.logLevel)));
    config = started;
}

void SimulatedAttribution::TrackEvent(const AttributionEvent& event) {
    // Token "abc" with parameter k = v is journalled as token=abc, k=v.
    std::string args = "token=" + event.token;
    for (const auto& [key, value] : event.partnerParameters)
        args += ", " + key + "=" + value;
    journal->Record("attribution", "trackEvent", args);
    events.push_back(event);
}

void SimulatedAttribution::OnPause() {
    journal->Record("attribution", "onPause");
    // The flag blocks nothing: TrackEvent still records events while paused.
    paused = true;
}

void SimulatedAttribution::OnResume() {
    journal->Record("attribution", "onResume");
    paused = false;
}

}  // namespace platform
