#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/Rect.h"
#include "engine/input/ScreenTarget.h"

namespace engine {

class Canvas;
class GameObject;

// The rectangle of a UI element, laid out against its parent's rectangle as a game engine user
// expects: the anchors pick a box inside the parent (fractions of its size), `sizeDelta` adds to the
// box's size, the pivot (fractions of the element's own size) is placed at the anchors' reference
// point plus `anchoredPosition`. Units are canvas units (pixels divided by the canvas's scale).
// The parent is the nearest ancestor with a rect transform or a canvas; the root canvas spans the
// screen. The transform's local scale (x, y) scales the element about its pivot; rotation is ignored.
// Rectangles are computed on demand from the current values, so they never go stale.
class RectTransform final : public Component, public ScreenTarget {
public:
    enum class Axis { Horizontal, Vertical };

    [[nodiscard]] glm::vec2 anchorMin() const { return minAnchor; }
    void SetAnchorMin(glm::vec2 value) { minAnchor = value; }
    [[nodiscard]] glm::vec2 anchorMax() const { return maxAnchor; }
    void SetAnchorMax(glm::vec2 value) { maxAnchor = value; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        minAnchor = min;
        maxAnchor = max;
    }
    [[nodiscard]] glm::vec2 pivot() const { return pivotPoint; }
    void SetPivot(glm::vec2 value) { pivotPoint = value; }
    [[nodiscard]] glm::vec2 anchoredPosition() const { return position; }
    void SetAnchoredPosition(glm::vec2 value) { position = value; }
    [[nodiscard]] glm::vec2 sizeDelta() const { return deltaSize; }
    void SetSizeDelta(glm::vec2 value) { deltaSize = value; }

    // Offsets of the lower-left and upper-right corners from their anchors, in canvas units.
    [[nodiscard]] glm::vec2 offsetMin() const { return position - deltaSize * pivotPoint; }
    [[nodiscard]] glm::vec2 offsetMax() const {
        return position + deltaSize * (glm::vec2(1.0f) - pivotPoint);
    }
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    // Makes the size along `axis` equal to `size` canvas units, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The element's rectangle in its own units, relative to its pivot (x, y is the lower-left corner).
    [[nodiscard]] Rect rect() const;
    // Width and height in canvas units, as laid out now.
    [[nodiscard]] glm::vec2 size() const { return rect().size(); }
    // The rectangle on the screen in pixels, origin bottom-left (ScreenTarget).
    [[nodiscard]] Rect ScreenRect() const override;
    // The pivot's place on the screen, in pixels.
    [[nodiscard]] glm::vec2 ScreenPosition() const;
    // Moves the element (through its anchored position) so that its pivot lies at `pixels`.
    void SetScreenPosition(glm::vec2 pixels);
    // Screen pixels per canvas unit of the parent's space (the canvas scale times the parents' scales).
    [[nodiscard]] glm::vec2 ParentPixelScale() const;

    // The nearest canvas on this object or above, or null.
    [[nodiscard]] Canvas* canvas() const;

    // The rect transform of `object`, added when it has none.
    static RectTransform& Of(GameObject& object);

private:
    glm::vec2 minAnchor{0.5f};
    glm::vec2 maxAnchor{0.5f};
    glm::vec2 pivotPoint{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 deltaSize{100.0f};
};

}  // namespace engine
