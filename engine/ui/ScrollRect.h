#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Rect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A viewport that a drag scrolls its content through (clamped: the content never uncovers the
// viewport along an axis where it is larger; along an axis where it is not, it does not move). No
// inertia. The normalized position is 0..1 per axis: x 0 shows the content's left edge, y 0 its
// bottom edge.
class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    // Called with the normalized position whenever the content moves.
    UiEvent<glm::vec2> onValueChanged;

    [[nodiscard]] RectTransform* content() const { return scrolled.Get(); }
    void SetContent(RectTransform* value) { scrolled = value; }
    // The visible area; the scroll rect's own rect transform when none is set.
    [[nodiscard]] RectTransform* viewport() const;
    void SetViewport(RectTransform* value) { view = value; }
    [[nodiscard]] bool horizontal() const { return axes.x; }
    void SetHorizontal(bool value) { axes.x = value; }
    [[nodiscard]] bool vertical() const { return axes.y; }
    void SetVertical(bool value) { axes.y = value; }
    [[nodiscard]] bool dragging() const { return isDragging; }

    [[nodiscard]] glm::vec2 normalizedPosition() const;
    // Components clamped to 0..1; moves the content (along both axes, whatever the drag settings).
    void SetNormalizedPosition(glm::vec2 value);

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

private:
    // Moves the content by `pixels` on the screen, within the clamp, along the axes in `along`.
    void MoveContent(glm::vec2 pixels, glm::bvec2 along);
    [[nodiscard]] bool Measure(Rect& contentRect, Rect& viewRect) const;

    Ref<RectTransform> scrolled;
    Ref<RectTransform> view;
    glm::bvec2 axes{true, true};
    bool isDragging = false;
};

}  // namespace engine
