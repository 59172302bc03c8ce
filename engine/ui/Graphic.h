#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws: the base of images and texts. It can be hit by the pointer when it is
// active and enabled, a raycast target, on an enabled canvas, has a rect transform containing the
// point and no canvas group above it blocks raycasts. Registers with the scene's `EventSystem` while
// enabled (subclasses overriding OnEnable/OnDisable call these).
class Graphic : public Component {
public:
    // RGBA, each 0..1.
    [[nodiscard]] glm::vec4 color() const { return tint; }
    void SetColor(glm::vec4 value) { tint = value; }
    [[nodiscard]] float alpha() const { return tint.a; }
    void SetAlpha(float value) { tint.a = value; }
    [[nodiscard]] bool raycastTarget() const { return isRaycastTarget; }
    void SetRaycastTarget(bool value) { isRaycastTarget = value; }

    // The rect transform on the same object, or null.
    [[nodiscard]] RectTransform* rectTransform() const;
    // The nearest canvas on this object or above, or null.
    [[nodiscard]] Canvas* canvas() const;
    // The sorting order of the canvas that draws this graphic (0 when none).
    [[nodiscard]] int sortingOrder() const;
    // True when the pointer at `screenPoint` (pixels) would hit this graphic (see the class comment).
    [[nodiscard]] bool HitTest(glm::vec2 screenPoint) const;

protected:
    Graphic() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 tint{1.0f};
    bool isRaycastTarget = true;
};

}  // namespace engine
