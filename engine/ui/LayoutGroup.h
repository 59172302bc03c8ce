#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rect, in canvas units.
struct RectOffset final {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    [[nodiscard]] float horizontal() const { return left + right; }
    [[nodiscard]] float vertical() const { return top + bottom; }
};

// Positions the active children (with rect transforms) of its object inside its rect, in sibling
// order. Runs every frame in the input phase before pointer dispatch (through the scene's event
// system, which it registers with while enabled), and at once on `Rebuild`. Placed children get
// their anchors and pivot reference at the group's top-left corner.
class LayoutGroup : public Component {
public:
    [[nodiscard]] const RectOffset& padding() const { return pad; }
    void SetPadding(const RectOffset& value) { pad = value; }
    [[nodiscard]] TextAnchor childAlignment() const { return alignment; }
    void SetChildAlignment(TextAnchor value) { alignment = value; }

    // Positions the children now.
    virtual void Rebuild() = 0;

protected:
    LayoutGroup() = default;
    void OnEnable() override;
    void OnDisable() override;

    // The children that take part: active, with a rect transform, in sibling order.
    [[nodiscard]] std::vector<RectTransform*> LayoutChildren() const;
    // The group's own size in canvas units.
    [[nodiscard]] glm::vec2 AreaSize() const;
    // Puts `child` at `topLeft` (x right, y down from the group's top-left corner) with `size`.
    static void PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);

private:
    RectOffset pad;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Children in a row (horizontal) or a column (vertical), `spacing` apart. Along each axis a child keeps
// its own size unless the group controls that size; with force-expand the free space along the row
// (or column) is shared out equally among the children's slots, and across it each slot is the full
// height (or width). A child sits in its slot by the child alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] float spacing() const { return gap; }
    void SetSpacing(float value) { gap = value; }
    [[nodiscard]] bool childControlWidth() const { return controlSize.x; }
    void SetChildControlWidth(bool value) { controlSize.x = value; }
    [[nodiscard]] bool childControlHeight() const { return controlSize.y; }
    void SetChildControlHeight(bool value) { controlSize.y = value; }
    [[nodiscard]] bool childForceExpandWidth() const { return forceExpand.x; }
    void SetChildForceExpandWidth(bool value) { forceExpand.x = value; }
    [[nodiscard]] bool childForceExpandHeight() const { return forceExpand.y; }
    void SetChildForceExpandHeight(bool value) { forceExpand.y = value; }

    void Rebuild() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : axis(mainAxis) {}

private:
    int axis;  // 0 lays out along x, 1 along y
    float gap = 0;
    glm::bvec2 controlSize{false, false};
    glm::bvec2 forceExpand{true, true};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace engine
