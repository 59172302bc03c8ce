#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace engine {

// The pixel size of the screen the cameras draw to. Cameras read it here so that the media module
// does not depend on the input module: by default a settable size (1080 × 1920, the same portrait
// phone as `engine::Screen`'s default); the app installs a source that reads `engine::Screen`, e.g.
// `CameraScreen::SetSource([] { return glm::ivec2(Screen::width(), Screen::height()); })`.
// Main thread only.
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
