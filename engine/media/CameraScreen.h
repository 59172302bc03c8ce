#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace engine {

// The pixel size of the screen the cameras draw to. Cameras read it here so that they do not depend
// on the input module: by default a settable size (1080 × 1920, a portrait phone); the app or the
// input module may install a source that reads the real screen instead. Main thread only.
class CameraScreen final {
public:
    using Source = std::function<glm::ivec2()>;

    // The current size in pixels, from the source when one is installed; never below 1 × 1.
    [[nodiscard]] static glm::ivec2 Size();
    // Sets the fixed size (used while no source is installed).
    static void SetSize(int width, int height);
    // Installs a source of the size; an empty source goes back to the fixed size.
    static void SetSource(Source source);
    // Back to 1080 × 1920 and no source (tests).
    static void Reset();
};

}  // namespace engine
