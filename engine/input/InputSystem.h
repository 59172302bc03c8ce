#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/input/InputSource.h"
#include "engine/input/Rect.h"

namespace engine {

// The input of one scene: samples the installed source once per frame in the input phase (before the
// UI's pointer dispatch) and derives the primary pointer's edges from the previous sample. Also holds
// the screen's size, safe area and density, which tests and the autoplay set. Main thread only.
class InputSystem final : public SceneSystem {
public:
    // Default screen: a portrait phone.
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 420.0f;

    explicit InputSystem(Scene& scene);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Installs the source sampled from the next frame on; null removes it, so the finger lifts in the
    // next frame and stays up at its last position.
    void SetSource(std::unique_ptr<InputSource> source);
    // Creates a source of type T, installs it and returns it (owned by this system).
    template <class T, class... Args>
    requires std::is_base_of_v<InputSource, T> T& Install(Args&&... args) {
        auto created = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *created;
        SetSource(std::move(created));
        return raw;
    }
    [[nodiscard]] InputSource* source() const { return installed.get(); }

    // Takes `sample` as this frame's state of the pointer (what the input phase does with the source's
    // sample). Edges compare it with the previous state.
    void Feed(const PointerSample& sample);

    // The primary pointer in the current frame.
    [[nodiscard]] bool pressedThisFrame() const { return current.pressed && !previous.pressed; }
    [[nodiscard]] bool releasedThisFrame() const { return !current.pressed && previous.pressed; }
    [[nodiscard]] bool held() const { return current.pressed; }
    // In pixels from the bottom-left corner; the last known place while the finger is up.
    [[nodiscard]] glm::vec2 position() const { return current.position; }
    // Movement since the previous frame in pixels; zero in the frame the finger touches down.
    [[nodiscard]] glm::vec2 delta() const;

    [[nodiscard]] bool multiTouchEnabled() const { return multiTouch; }
    // Recorded only: the sources report one finger either way.
    void SetMultiTouchEnabled(bool value) { multiTouch = value; }

    // Screen size in pixels. Sizes below 1 are refused with a debug line.
    [[nodiscard]] int screenWidth() const { return width; }
    [[nodiscard]] int screenHeight() const { return height; }
    void SetScreenSize(int widthPixels, int heightPixels);
    // The part of the screen not covered by notches and rounded corners, in pixels; the whole screen
    // unless set.
    [[nodiscard]] Rect safeArea() const;
    void SetSafeArea(const Rect& area) { safe = area; }
    void ResetSafeArea() { safe.reset(); }
    // Pixels per inch; values of 0 or less are refused with a debug line.
    [[nodiscard]] float dpi() const { return density; }
    void SetDpi(float value);

private:
    void SampleSource();

    Scene& owner;
    int hookId = 0;
    std::unique_ptr<InputSource> installed;
    PointerSample current;
    PointerSample previous;
    bool multiTouch = true;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float density = kDefaultDpi;
    std::optional<Rect> safe;
};

}  // namespace engine
