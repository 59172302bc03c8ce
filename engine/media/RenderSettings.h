#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide drawing settings, kept as plain values for a renderer to read. Colours are linear RGBA
// in [0, 1]; distances in world units. Process-wide; main thread only.
class RenderSettings final {
public:
    static inline bool fog = false;
    static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogDensity = 0.01f;       // Exponential modes
    static inline float fogStartDistance = 0.0f;  // Linear mode
    static inline float fogEndDistance = 300.0f;  // Linear mode
    static inline glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    // Back to the values above (tests).
    static void Reset();
};

}  // namespace engine
