#pragma once

#include <glm/glm.hpp>

namespace engine {

class InputSystem;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as `Input::GetTouch` reports it. Positions in pixels, origin bottom-left.
struct Touch final {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Canceled;
    int tapCount = 0;
};

// Game-code access to the primary pointer of the current scene, as a game engine user expects it
// (`Input::GetMouseButtonDown(0)`). Reads the scene's `InputSystem` (created on first use); with no
// current scene every query reads "nothing pressed". Main thread only. Only button 0 (the primary
// finger) is ever pressed.
class Input final {
public:
    // True in the frame the finger touched down.
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    // True in every frame the finger is on the screen, including the frame it touched down.
    [[nodiscard]] static bool GetMouseButton(int button);
    // True in the frame the finger lifted.
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    // In pixels from the bottom-left corner; the last known place while the finger is up.
    [[nodiscard]] static glm::vec2 mousePosition();

    // 1 while the finger is down and in the frame it lifts (phase Ended), else 0.
    [[nodiscard]] static int touchCount();
    // The touch at `index` (only 0 exists); another index gives a default touch and a debug line.
    [[nodiscard]] static Touch GetTouch(int index);

    [[nodiscard]] static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);

    // The current scene's input system, created on first use; null when no scene is current.
    [[nodiscard]] static InputSystem* system();
};

}  // namespace engine
