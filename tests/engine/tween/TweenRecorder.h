/*
 * Turns tween callbacks into a list of strings, so that tests can compare the order of events
 * across several tweens with one expected list.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/TweenHandle.h"

namespace tween_test {

// Records the callbacks of watched tweens as "name.event", in the order they run.
class TweenRecorder {
public:
    // Works for tween and sequence handles alike and returns the handle for chaining. The
    // callbacks hold a pointer to this recorder, so it must stay in place while they can run. A
    // handler set later for the same event replaces the recorder's.
    template <class Handle>
    Handle& Watch(Handle& handle, const std::string& name) {
        return handle.OnStart([this, name] { events.push_back(name + ".start"); })
            .OnUpdate([this, name] { events.push_back(name + ".update"); })
            .OnStepComplete([this, name] { events.push_back(name + ".step"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); })
            .OnKill([this, name] { events.push_back(name + ".kill"); });
    }

    // The events without the per-frame updates.
    [[nodiscard]] std::vector<std::string> Milestones() const {
        std::vector<std::string> kept;
        for (const std::string& e : events)
            if (!e.ends_with(".update")) kept.push_back(e);
        return kept;
    }
    [[nodiscard]] int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace tween_test
