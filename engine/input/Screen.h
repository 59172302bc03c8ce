#pragma once

#include "engine/input/Rect.h"

namespace engine {

// Game-code access to the screen of the current scene (kept by its `InputSystem`): size in pixels,
// safe area and density. With no current scene the queries read the default portrait phone
// (1080 × 1920 at 420 dpi) and the setters do nothing. Main thread only.
class Screen final {
public:
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    // In pixels, origin bottom-left; the whole screen unless set.
    [[nodiscard]] static Rect safeArea();
    [[nodiscard]] static float dpi();

    // Sizes below 1 are refused with a debug line.
    static void SetResolution(int widthPixels, int heightPixels);
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float value);
};

}  // namespace engine
