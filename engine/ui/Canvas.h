#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Rect.h"

namespace engine {

class Camera;

// How a root canvas turns canvas units into screen pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is `constantScaleFactor` pixels
    ScaleWithScreenSize,  // the reference resolution is fitted to the screen (see matchWidthOrHeight)
};

// A screen-space overlay canvas: the root of a tree of UI elements. A root canvas (no canvas above it)
// spans the whole screen whatever its own rect transform says; nested canvases lay out like any rect.
// `sortingOrder` orders what is drawn (and hit) on top across canvases: higher is on top; it applies to
// a root canvas, and to a nested one only with `overrideSorting`.
class Canvas final : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    [[nodiscard]] int sortingOrder() const { return order; }
    void SetSortingOrder(int value) { order = value; }
    [[nodiscard]] bool overrideSorting() const { return overrides; }
    void SetOverrideSorting(bool value) { overrides = value; }

    [[nodiscard]] CanvasScaleMode scaleMode() const { return mode; }
    void SetScaleMode(CanvasScaleMode value) { mode = value; }
    [[nodiscard]] glm::vec2 referenceResolution() const { return reference; }
    // Components of 0 or less are refused with a debug line.
    void SetReferenceResolution(glm::vec2 value);
    // 0 fits the reference width to the screen width, 1 the heights; between, a logarithmic blend.
    [[nodiscard]] float matchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value);
    [[nodiscard]] float constantScaleFactor() const { return constantScale; }
    // Values of 0 or less are refused with a debug line.
    void SetConstantScaleFactor(float value);

    // Pixels per canvas unit of this canvas's root canvas, for the current screen size.
    [[nodiscard]] float scaleFactor() const;
    // True when no canvas lies above this one.
    [[nodiscard]] bool isRootCanvas() const;
    // The outermost canvas at or above this one.
    [[nodiscard]] const Canvas& rootCanvas() const;
    // The canvas whose sorting order governs this one: itself when root or overriding, else the
    // first such canvas above.
    [[nodiscard]] const Canvas& sortingCanvas() const;
    // The screen in pixels.
    [[nodiscard]] Rect pixelRect() const;

    // The camera a camera-space canvas is drawn with; none for an overlay. Kept for the renderer.
    Ref<Camera> worldCamera;

    // The nearest canvas on `object` or its ancestors (enabled or not), or null.
    [[nodiscard]] static Canvas* Above(const GameObject& object);

private:
    int order = 0;
    bool overrides = false;
    CanvasScaleMode mode = CanvasScaleMode::ConstantPixelSize;
    glm::vec2 reference = kReferenceResolution;
    float match = 0.0f;
    float constantScale = 1.0f;
};

}  // namespace engine
