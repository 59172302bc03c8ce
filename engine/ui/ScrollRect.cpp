/*
 * Scrolls by shifting the content's anchored position. `Measure` reads content and viewport in
 * screen pixels, so they compare directly even under different scales. Dragging and
 * `SetNormalizedPosition` both end in `MoveContent`, which limits the move, converts it to canvas
 * units and notifies listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* set = view.Get()) return set;
    return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Rect& contentRect, Rect& viewRect) const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return false;
    contentRect = c->ScreenRect();
    viewRect = v->ScreenRect();
    return true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Rect c;
    Rect v;
    if (!Measure(c, v)) return glm::vec2(0.0f);
    glm::vec2 position(0.0f);
    for (int i = 0; i < 2; ++i) {
        const float overflow = c.size()[i] - v.size()[i];
        // Content 300 tall in a view of 100 overflows by 200; with its lower edge 50 below the
        // view's, the result is 0.25. An axis that fits reports 0.
        if (overflow > 0) position[i] = std::clamp((v.min()[i] - c.min()[i]) / overflow, 0.0f, 1.0f);
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    Rect c;
    Rect v;
    if (!Measure(c, v)) return;
    glm::vec2 move(0.0f);
    for (int i = 0; i < 2; ++i) {
        const float overflow = c.size()[i] - v.size()[i];
        if (overflow > 0) move[i] = v.min()[i] - std::clamp(value[i], 0.0f, 1.0f) * overflow - c.min()[i];
    }
    // Both axes are passed, so `axes` restricts dragging only.
    MoveContent(move, {true, true});
}

void ScrollRect::MoveContent(glm::vec2 pixels, glm::bvec2 along) {
    Rect c;
    Rect v;
    if (!Measure(c, v)) return;
    glm::vec2 move(0.0f);
    for (int i = 0; i < 2; ++i) {
        // Content that fits is skipped; its clamp bounds below would also be in the wrong order.
        if (!along[i] || c.size()[i] <= v.size()[i]) continue;
        const float start = c.min()[i];
        // Keeps the content covering the viewport: neither edge may move inside it.
        move[i] = std::clamp(start + pixels[i], v.max()[i] - c.size()[i], v.min()[i]) - start;
    }
    // Pushing against a limit ends here without an event.
    if (move == glm::vec2(0.0f)) return;
    RectTransform& moved = *content();
    const glm::vec2 scale = moved.ParentPixelScale();
    if (scale.x == 0 || scale.y == 0) return;
    // The move is in pixels, the anchored position in the parent's units.
    moved.SetAnchoredPosition(moved.anchoredPosition() + move / scale);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& /*event*/) {
    isDragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (isDragging) MoveContent(event.delta, axes);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*event*/) {
    isDragging = false;
}

}  // namespace engine
