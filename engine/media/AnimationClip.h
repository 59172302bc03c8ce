#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A call by name at a point of a clip: the animator's object receives
// `SendMessage(functionName, parameter)` when playback crosses `time`.
struct AnimationEvent {
    float time = 0;            // seconds from the clip's start, within [0, length]
    std::string functionName;  // the named method to call
    MethodArg parameter;       // none, an int, a float or a text
};

// One animation clip as content describes it: its length, whether it loops and its events.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, positive
    bool loop = false;
    std::vector<AnimationEvent> events;  // kept sorted by time
};

// The clips of the game, by name, as set by content. Process-wide; main thread only.
class AnimationClipTable final {
public:
    // Registers (or replaces) a clip. A length of 0 or less becomes 1 s and event times outside
    // [0, length] are clamped, each with a debug line naming the clip; events are sorted by time.
    static void Register(AnimationClip clip);
    // The clip, or null when none has that name. A holder keeps the clip it got even when the
    // table later replaces or forgets it.
    [[nodiscard]] static std::shared_ptr<const AnimationClip> Find(std::string_view name);
    // Forgets every clip (tests).
    static void Clear();
};

}  // namespace engine
