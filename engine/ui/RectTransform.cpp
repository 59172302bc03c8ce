/*
 * Computes rectangles by recursion: `Resolve` asks `ParentFrame` for the enclosing frame, which
 * resolves the next layout ancestor, until a root canvas or the bare screen ends the climb.
 * `Place` then applies each element's anchors, pivot and scale on the way back down. Nothing is
 * cached, so each query repeats the climb and its cost grows with nesting depth.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Where an element's own coordinates land on the screen: pixels = offset + scale * point. `local` is
// the element's rectangle in those coordinates (its children lay out against it).
struct Frame {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    Rect local;

    [[nodiscard]] glm::vec2 ToScreen(glm::vec2 point) const { return offset + scale * point; }
};

Frame ScreenFrame(Scene& scene) {
    const InputSystem& input = scene.System<InputSystem>();
    return {{0.0f, 0.0f},
            {1.0f, 1.0f},
            {0, 0, static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())}};
}

bool IsLayoutNode(const GameObject& object) {
    return object.GetComponent<RectTransform>() || object.GetComponent<Canvas>();
}

Frame Resolve(const GameObject& object);

// The frame of the nearest ancestor with a rect transform or a canvas; the screen when none.
Frame ParentFrame(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        // Plain objects in between are passed over, so their local scale has no effect on the
        // layout.
        if (IsLayoutNode(t->gameObject())) return Resolve(t->gameObject());
    }
    return ScreenFrame(object.scene());
}

Frame Place(const RectTransform& element, const Frame& parent) {
    const Rect& area = parent.local;
    // For a parent spanning 0 to 800, anchors 0.25 and 0.75 give a box from 200 to 600. A size
    // delta of -40 makes the element 360 wide; with pivot 0.5 and no offset it starts at 220.
    const glm::vec2 boxMin = area.min() + area.size() * element.anchorMin();
    const glm::vec2 boxMax = area.min() + area.size() * element.anchorMax();
    const glm::vec2 size = boxMax - boxMin + element.sizeDelta();
    const glm::vec2 pivotAt = boxMin + (boxMax - boxMin) * element.pivot() + element.anchoredPosition();
    const glm::vec3 scale3 = element.transform().localScale();
    const glm::vec2 scale(scale3.x, scale3.y);
    // With an unscaled parent at offset 0, a pivot at 100 and scale 0.5 give offset 50: the pivot
    // still lands on 100, and point 120 lands on 110.
    Frame frame;
    // Scaling about the pivot: the pivot stays where it is, every other point moves towards it.
    frame.offset = parent.offset + parent.scale * pivotAt * (glm::vec2(1.0f) - scale);
    frame.scale = parent.scale * scale;
    // The rectangle stays in the parent's coordinates rather than starting at 0, which is why
    // children add `area.min()`.
    const glm::vec2 min = pivotAt - size * element.pivot();
    frame.local = {min.x, min.y, size.x, size.y};
    return frame;
}

Frame Resolve(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        Frame screen = ScreenFrame(object.scene());
        const float s = canvas->scaleFactor();
        screen.scale = glm::vec2(s);
        // Pixels become canvas units: a screen 1920 wide at scale 2 leaves 960 units to lay out
        // in.
        screen.local.width /= s;
        screen.local.height /= s;
        return screen;
    }
    const Frame parent = ParentFrame(object);
    const RectTransform* element = object.GetComponent<RectTransform>();
    // A nested canvas without a rect transform fills its parent.
    return element ? Place(*element, parent) : parent;
}

}  // namespace

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 change = value - offsetMin();
    // The position shift keeps the upper-right corner still. With size delta 100, pivot 0.5 and
    // position 0, moving the minimum from -50 to -70 gives size delta 120 and position -10, so the
    // maximum remains 50.
    deltaSize -= change;
    position += change * (glm::vec2(1.0f) - pivotPoint);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 change = value - offsetMax();
    deltaSize += change;
    // Offsets the growth of `deltaSize * pivotPoint`, so the lower-left corner stays put.
    position += change * pivotPoint;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const glm::vec2 parentSize = ParentFrame(gameObject()).local.size();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Stretched anchors already supply part of the size: for 300 units in a parent 800 wide with
    // anchors 0 and 1, the delta is -500.
    deltaSize[i] = size - parentSize[i] * (maxAnchor[i] - minAnchor[i]);
}

Rect RectTransform::rect() const {
    const glm::vec2 size = Resolve(gameObject()).local.size();
    const glm::vec2 min = -size * pivotPoint;
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
    const Frame frame = Resolve(gameObject());
    const glm::vec2 a = frame.ToScreen(frame.local.min());
    const glm::vec2 b = frame.ToScreen(frame.local.max());
    // A negative scale swaps the corners, so they are sorted again here.
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

glm::vec2 RectTransform::ScreenPosition() const {
    const Frame frame = Resolve(gameObject());
    return frame.ToScreen(frame.local.min() + frame.local.size() * pivotPoint);
}

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
    const glm::vec2 scale = ParentPixelScale();
    // A zero scale cannot be inverted, so the element stays where it is.
    if (scale.x == 0 || scale.y == 0) return;
    position += (pixels - ScreenPosition()) / scale;
}

glm::vec2 RectTransform::ParentPixelScale() const {
    // Matches `Resolve`, where a root canvas takes its own scale and ignores its ancestors.
    if (const Canvas* own = gameObject().GetComponent<Canvas>(); own && own->isRootCanvas())
        return glm::vec2(own->scaleFactor());
    return ParentFrame(gameObject()).scale;
}

Canvas* RectTransform::canvas() const {
    return Canvas::Above(gameObject());
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

}  // namespace engine
