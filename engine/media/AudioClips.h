#pragma once

#include <string>
#include <string_view>

namespace engine {

// Lengths of the sound clips, by clip name, as set by content. Process-wide; main thread only.
class AudioClips final {
public:
    // A clip that content never registered plays for this long.
    static constexpr float kDefaultLength = 1.0f;

    // Registers (or replaces) a clip; a length of 0 or less is refused with a debug line.
    static void Register(std::string name, float lengthSeconds);
    // The clip's length in seconds, or kDefaultLength when unknown.
    [[nodiscard]] static float Length(std::string_view name);
    [[nodiscard]] static bool Has(std::string_view name);
    // Forgets every clip (tests).
    static void Clear();
};

}  // namespace engine
